// Showing a page of the collection: its background, its dot, and the faces collected on it.
#include "screens/ClctMng.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldBinder.h"
#include "platform/core/ImageSlot.h"
#include "platform/services/SettingsStore.h"
#include "shell/DataMng.h"

#include <string>

namespace qb {

void ClctMng::fields(FieldBinder& b) {
    b.field("PageNo", PageNo);
    b.field("Background", Background);
    b.field("Cards", Cards);
    b.field("Dots", Dots);
    b.field("CardDefault", CardDefault);
}

void ClctMng::awake() {
    PageNo = 0;
    PageCtr();
}

int ClctMng::pageCount() const {
    // Without backgrounds there is still one page, which keeps the wrap-around in ClctMenu within
    // range.
    return Background.empty() ? 1 : static_cast<int>(Background.size());
}

void ClctMng::PageCtr() {
    // PageNo must lie between 0 and pageCount() - 1; callers set it first and then call this to
    // redraw.
    const auto page = static_cast<std::size_t>(PageNo);
    if (gameObject().image && page < Background.size()) {
        gameObject().image->image = Background[page];
    }
    // Every slot goes back to the placeholder first, because the last loop writes only collected
    // faces and would otherwise leave those of the previous page showing.
    const Image* placeholder = CardDefault.empty() ? nullptr : CardDefault[0];
    for (ImageSlot* slot : Cards) {
        if (slot != nullptr) {
            slot->image = placeholder;
        }
    }
    for (std::size_t i = 0; i < Dots.size(); ++i) {
        if (Dots[i] != nullptr) {
            Dots[i]->enabled = i == page;
        }
    }
    SettingsStore& store = engine().settings();
    const std::size_t perPage = Cards.size();
    for (std::size_t i = 0; i < perPage; ++i) {
        // Card numbers run on across pages: with six slots, slot 1 of page 2 is card 6 * 2 + 1 =
        // 13.
        const std::size_t id = perPage * page + i;
        // Only a stored value of exactly 1 counts as collected.
        if (Cards[i] == nullptr || store.getInt("recClctCard" + std::to_string(id)) != 1) {
            continue;
        }
        // A collected key without a loaded face keeps the placeholder.
        if (id < DataMng::clctCards.size()) {
            Cards[i]->image = DataMng::clctCards[id];
        }
    }
}

} // namespace qb
