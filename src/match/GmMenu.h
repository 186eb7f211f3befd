// The game screen's back button, which abandons the match.
#pragma once

#include "platform/core/Component.h"

namespace qb {

class SceneObject;

// The game screen's back button: abandons the match.
class GmMenu final : public Component {
  public:
    SceneObject* InstGameObj = nullptr;

    void fields(FieldBinder& b) override;
    void onTap() override;
    [[nodiscard]] const char* typeName() const override { return "GmMenu"; }
};

} // namespace qb
