// An alert button's type, handed to the publisher service when tapped.
#include "publisher/MbAlertMenu.h"

#include "platform/core/FieldBinder.h"
#include "publisher/Mibrac.h"

namespace qb {

void MbAlertMenu::fields(FieldBinder& b) {
    b.field("type", type);
}

void MbAlertMenu::onTap() {
    if (Mibrac::mng != nullptr) {
        Mibrac::mng->ButtonControl(type);
    }
}

} // namespace qb
