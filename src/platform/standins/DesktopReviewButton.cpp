// A review dialog button's value, handed to its dialog when tapped.
#include "platform/standins/DesktopReviewButton.h"

#include "platform/core/FieldBinder.h"
#include "platform/core/SceneObject.h"
#include "platform/standins/DesktopReviewDialog.h"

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
