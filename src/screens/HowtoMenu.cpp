// What a how-to button does when tapped, and the page it then shows.
#include "screens/HowtoMenu.h"

#include "platform/core/FieldBinder.h"
#include "platform/core/ImageSlot.h"
#include "platform/core/Scene.h"

namespace qb {

void HowtoMenu::fields(FieldBinder& b) {
    b.field("No", No);
    b.field("InstGameObj", InstGameObj);
    b.field("Content", Content);
    b.field("ContSprite", ContSprite);
}

void HowtoMenu::showPage() {
    if (Content != nullptr && No >= 0 && static_cast<std::size_t>(No) < ContSprite.size()) {
        Content->image = ContSprite[static_cast<std::size_t>(No)];
    }
    if (InstGameObj != nullptr) {
        if (auto* other = InstGameObj->getComponent<HowtoMenu>()) {
            other->No = No;
        }
    }
}

void HowtoMenu::onTap() {
    const std::string& name = gameObject().name;
    if (name == "BackBtn") {
        scene().destroy(InstGameObj);
    }
    if (name == "PrevBtn") {
        No = No <= 0 ? pageCount - 1 : No - 1;
        showPage();
    }
    if (name == "NextBtn") {
        No = No >= pageCount - 1 ? 0 : No + 1;
        showPage();
    }
}

} // namespace qb
