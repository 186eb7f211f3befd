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
    b.field("Dots", Dots);
}

void HowtoMenu::showPage() {
    // A page without a picture leaves the previous picture in place, while the dots below still
    // follow `No`.
    if (Content != nullptr && No >= 0 && static_cast<std::size_t>(No) < ContSprite.size()) {
        Content->image = ContSprite[static_cast<std::size_t>(No)];
    }
    for (std::size_t i = 0; i < Dots.size(); ++i) {
        if (Dots[i] != nullptr) {
            Dots[i]->enabled = static_cast<int>(i) == No;
        }
    }
    // Each arrow has its own `No`, so the other one is brought up to date here. Otherwise, after
    // next moved from 0 to 1, previous would still count from 0 and jump to page 2.
    if (InstGameObj != nullptr) {
        if (auto* other = InstGameObj->getComponent<HowtoMenu>()) {
            other->No = No;
        }
    }
}

void HowtoMenu::onTap() {
    const std::string& name = gameObject().name;
    if (name == "BackBtn") {
        // For the back button InstGameObj is the object to remove, whereas showPage() uses it as
        // the other arrow.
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
