// The close button of a stand-in's dialog, which destroys the dialog when tapped.
#pragma once

#include "platform/core/Component.h"

#include <functional>

namespace qb {

// The close button of a stand-in's dialog: destroys the dialog's root when tapped.
class OverlayCloseButton final : public Component {
  public:
    SceneObject* target = nullptr;
    std::function<void()> onClose;

    void onTap() override;
    [[nodiscard]] const char* typeName() const override { return "OverlayCloseButton"; }
};

} // namespace qb
