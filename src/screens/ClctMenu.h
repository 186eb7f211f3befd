// A collection screen button: back, or a page turn that wraps around.
#pragma once

#include "platform/core/Component.h"

namespace qb {

class ClctMng;

// A collection-screen button: back, or a page turn that wraps around.
class ClctMenu final : public Component {
  public:
    ClctMng* clctMng = nullptr;
    SceneObject* InstGameObj = nullptr;

    void fields(FieldBinder& b) override;
    void onTap() override;
    [[nodiscard]] const char* typeName() const override { return "ClctMenu"; }
};

} // namespace qb
