// A loading screen button's type, handed to the loading screen when tapped.
#include "screens/LoadMenu.h"

#include "platform/core/FieldBinder.h"
#include "screens/LoadMng.h"

namespace qb {

void LoadMenu::fields(FieldBinder& b) {
    b.field("type", type);
}

void LoadMenu::onTap() {
    if (LoadMng::mng != nullptr) {
        LoadMng::mng->MenuCtr(type);
    }
}

} // namespace qb
