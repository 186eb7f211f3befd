// An ad placeholder button's tap, handed to its owner.
#include "platform/standins/ads/AdButton.h"

namespace qb {

void AdButton::onTap() {
    if (onTapped) {
        // The handler may destroy this button's screen; keep the call alive on the stack.
        const auto handler = onTapped;
        handler();
    }
}

} // namespace qb
