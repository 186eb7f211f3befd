/*
 * Runs the close callback first, then destroys the target; either may be unset.
 */
#include "platform/OverlayCloseButton.h"

#include "platform/Scene.h"

namespace qb {

void OverlayCloseButton::onTap() {
    if (onClose) {
        onClose();
    }
    if (target != nullptr) {
        scene().destroy(target);
    }
}

} // namespace qb
