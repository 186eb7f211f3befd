// What a web view screen button does when tapped.
#include "publisher/MbWebViewMenu.h"

#include "platform/core/FieldBinder.h"
#include "publisher/MbWebViewMng.h"

namespace qb {

void MbWebViewMenu::fields(FieldBinder& b) {
    b.field("Mng", Mng);
}

void MbWebViewMenu::onTap() {
    if (Mng != nullptr && gameObject().name == "CloseBtn") {
        Mng->OnCloseButton();
    }
}

} // namespace qb
