// The page's keyboard, its hidden mirror of the focusable objects and its live region.
#pragma once

#include <emscripten/html5.h>

#include <string>

namespace qb {

class Engine;

// The page for those who play without touch or sight: the keyboard's keys for the engine's focus, a hidden
// mirror of the focusable objects (buttons carrying their labels, the focused one focused) and a live
// region that reads out what the game says.
class WebAccess {
  public:
    explicit WebAccess(Engine& engine);

    // A key the game takes (arrows, Tab, Enter, Space); false for the others.
    bool key(const EmscriptenKeyboardEvent& e);
    // After the frames of an animation frame: brings the mirror and the live region up to date.
    void afterFrames(float pixelRatio);
    // A screen reader pressed the mirror's button `index`: the focus goes there and taps it.
    void activate(int index);

  private:
    Engine* engine_;
    std::string shown_; // the mirror as last handed to the page
};

} // namespace qb
