/*
 * Passes the button's value to the nearest review dialog, searching from its own object upwards;
 * without one, the tap does nothing.
 */
#include "platform/DesktopReviewButton.h"

#include "platform/DesktopReviewDialog.h"
#include "platform/FieldBinder.h"
#include "platform/SceneObject.h"

namespace qb {

void DesktopReviewButton::fields(FieldBinder& b) {
    b.field("value", value);
}

void DesktopReviewButton::onTap() {
    for (SceneObject* o = &gameObject(); o != nullptr; o = o->parent()) {
        if (auto* d = o->getComponent<DesktopReviewDialog>()) {
            d->choose(value);
            return;
        }
    }
}

} // namespace qb
