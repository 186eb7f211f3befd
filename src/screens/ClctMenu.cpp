// What a collection screen button does when tapped.
#include "screens/ClctMenu.h"

#include "platform/core/FieldBinder.h"
#include "platform/core/Scene.h"
#include "screens/ClctMng.h"

namespace qb {

void ClctMenu::fields(FieldBinder& b) {
    b.field("clctMng", clctMng);
    b.field("InstGameObj", InstGameObj);
}

void ClctMenu::onTap() {
    const std::string& name = gameObject().name;
    // Going back needs no collection screen, so it is handled before the null check.
    if (name == "BackBtn") {
        scene().destroy(InstGameObj);
    }
    if (clctMng == nullptr) {
        return;
    }
    // pageCount() is at least 1, so `last` is never negative. With three pages, next on page 2
    // gives 0 and previous on page 0 gives 2.
    const int last = clctMng->pageCount() - 1;
    if (name == "PrevBtn") {
        clctMng->PageNo = clctMng->PageNo <= 0 ? last : clctMng->PageNo - 1;
        clctMng->PageCtr();
    }
    if (name == "NextBtn") {
        clctMng->PageNo = clctMng->PageNo >= last ? 0 : clctMng->PageNo + 1;
        clctMng->PageCtr();
    }
}

} // namespace qb
