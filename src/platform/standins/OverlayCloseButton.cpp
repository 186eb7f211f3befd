// What a stand-in dialog's close button does when tapped.
#include "platform/standins/OverlayCloseButton.h"

#include "platform/core/Scene.h"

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
