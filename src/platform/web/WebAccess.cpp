// The page's keys for the engine, the mirror of buttons a screen reader reads, and the live region.
#include "platform/web/WebAccess.h"

#include "platform/core/Engine.h"
#include "platform/core/FocusNavigator.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace qb {

namespace {

// Carries input from the page to the engine's focus and carries the focus state and announcements
// back. Keys go straight to the engine, while afterFrames() gathers what was announced and
// describes the focusable objects as JSON, which the page script turns into buttons. A press on
// one of those returns as an index through an exported C function, which reaches the object
// through this pointer. The constructor sets the pointer, so the latest WebAccess made gets the
// presses. Indexes refer to the order of the navigator's items, on both sides.
WebAccess* current = nullptr;

// Rebuilds the hidden buttons from the mirror's description: one per focusable object, in reading order,
// placed over its object so that exploring the screen by touch finds it.
// clang-format off
EM_JS(void, qb_access_mirror, (const char* text), {
    const m = JSON.parse(UTF8ToString(text));
    let box = document.getElementById("qb-a11y");
    if (!box) {
        return;
    }
    box.lang = m.lang;
    while (box.children.length > m.items.length) {
        // Buttons are added or dropped at the end and the rest are reused, so an element that
        // holds the browser's focus is not replaced at each change.
        box.lastElementChild.remove();
    }
    while (box.children.length < m.items.length) {
        const b = document.createElement("button");
        b.type = "button";
        // Keeps the button out of the browser's own Tab order, yet focus() can still reach it.
        b.tabIndex = -1;
        b.addEventListener("click", function(ev) {
            ev.preventDefault();
            _qb_access_activate(Number(b.dataset.index));
        });
        box.appendChild(b);
    }
    m.items.forEach(function(item, i) {
        const b = box.children[i];
        b.dataset.index = String(i);
        b.dataset.name = item.name;
        b.setAttribute("aria-label", item.label);
        b.textContent = item.label;
        if (item.enabled) {
            b.removeAttribute("aria-disabled");
        } else {
            // Unlike the `disabled` attribute, this leaves the button focusable and its clicks
            // arriving, so a screen reader can still land on it.
            b.setAttribute("aria-disabled", "true");
        }
        b.style.left = item.x + "px";
        b.style.top = item.y + "px";
        b.style.width = item.w + "px";
        b.style.height = item.h + "px";
        if (i === m.focus) {
            b.setAttribute("aria-current", "true");
        } else {
            b.removeAttribute("aria-current");
        }
    });
    if (m.ring && m.focus >= 0 && document.activeElement !== box.children[m.focus]) {
        // The browser's focus moves only while the ring is shown, and not when it is already
        // there. Without preventScroll the page could scroll to bring the button into view.
        box.children[m.focus].focus({preventScroll : true});
    }
});
// clang-format on

// clang-format off
EM_JS(void, qb_access_say, (const char* text), {
    const live = document.getElementById("qb-live");
    if (!live) {
        return;
    }
    // The same words twice in a row are still read twice.
    const t = UTF8ToString(text);
    live.textContent = live.textContent === t ? t + "\u00a0" : t;
});
// clang-format on

} // namespace

extern "C" {
// The export keeps its plain C name and survives dead-code removal, as only the script calls it,
// as _qb_access_activate.
EMSCRIPTEN_KEEPALIVE void qb_access_activate(int index) {
    if (current != nullptr) {
        current->activate(index);
    }
}
}

WebAccess::WebAccess(Engine& engine) : engine_(&engine) {
    current = this;
    // The mirror follows the screens from the start, before any key.
    engine_->navigator().setTracking(true);
}

bool WebAccess::key(const EmscriptenKeyboardEvent& e) {
    const std::string k = e.key;
    Key key = Key::Activate;
    if (k == "ArrowLeft") {
        key = Key::Left;
    } else if (k == "ArrowRight") {
        key = Key::Right;
    } else if (k == "ArrowUp") {
        key = Key::Up;
    } else if (k == "ArrowDown") {
        key = Key::Down;
    } else if (k == "Tab") {
        key = e.shiftKey != 0 ? Key::Previous : Key::Next;
    } else if (k != "Enter" && k != " ") {
        // Enter and Space pass this test and keep the initial Key::Activate. The repeat test after
        // it therefore concerns them alone: held arrows and Tab go on moving the focus.
        return false;
    } else if (e.repeat != 0) {
        return true; // held, Enter taps once
    }
    engine_->keyDown(key);
    return true;
}

void WebAccess::activate(int index) {
    FocusNavigator& nav = engine_->navigator();
    const std::vector<FocusItem> items = nav.items();
    // The list is fetched afresh and may be shorter than the one the button was made from, so an
    // index past its end is dropped.
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
        return;
    }
    // Key::Activate names no object, so the focus has to move before the key is sent.
    nav.focusObject(items[static_cast<std::size_t>(index)].object);
    engine_->keyDown(Key::Activate);
}

void WebAccess::afterFrames(float pixelRatio) {
    const bool ja = engine_->japanese();
    std::string said;
    for (const std::string& t : engine_->announcer().take()) {
        // All texts are joined into one, since each call replaces the live region's content: "A"
        // and "B" become "A. B", or "A。B" in Japanese.
        said += (said.empty() ? "" : ja ? "。" : ". ") + t;
    }
    if (!said.empty()) {
        qb_access_say(said.c_str());
    }
    FocusNavigator& nav = engine_->navigator();
    nlohmann::json m;
    m["lang"] = ja ? "ja" : "en";
    m["ring"] = nav.ringShown();
    m["focus"] = -1;
    nlohmann::json items = nlohmann::json::array();
    // Rectangles are divided by the ratio to give CSS pixels: x = 300 at ratio 2 is placed at
    // 150px. A ratio of zero or less counts as 1.
    const float k = pixelRatio > 0.0F ? pixelRatio : 1.0F;
    for (const FocusItem& item : nav.items()) {
        if (item.object == nav.focused()) {
            // Taken before the push, the size is the index this item is about to get. With nothing
            // focused in the list, -1 stays.
            m["focus"] = items.size();
        }
        items.push_back({{"name", item.object->name},
                         {"label", item.label},
                         {"enabled", item.tappable},
                         {"x", std::round(item.rect.x / k)},
                         {"y", std::round(item.rect.y / k)},
                         {"w", std::round(item.rect.w / k)},
                         {"h", std::round(item.rect.h / k)}});
    }
    m["items"] = std::move(items);
    std::string text = m.dump();
    // Language, ring, focus and rounded positions are all in the text, so a change in one of them
    // is enough to resend it, while a still screen costs no page update.
    if (text != shown_) {
        shown_ = std::move(text);
        qb_access_mirror(shown_.c_str());
    }
}

} // namespace qb
