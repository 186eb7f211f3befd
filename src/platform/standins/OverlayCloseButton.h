// The close button of a stand-in's dialog, which destroys the dialog when tapped.
#pragma once

#include "platform/core/Component.h"

#include <functional>
#include <string>

namespace qb {

// The close button of a stand-in's dialog: destroys the dialog's root when tapped.
class OverlayCloseButton final : public Component {
  public:
    SceneObject* target = nullptr;
    std::function<void()> onClose;

    void onTap() override;
    [[nodiscard]] const char* typeName() const override { return "OverlayCloseButton"; }
    // The keyboard's focus and screen readers know it, and the dialog opens on it.
    [[nodiscard]] std::string focusLabel(bool japanese) const override {
        return japanese ? "とじる" : "close";
    }
    [[nodiscard]] bool focusFirst() const override { return true; }
};

} // namespace qb
