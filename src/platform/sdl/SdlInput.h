// Keyboard keys and game controllers of the desktop, handed to the engine as its keys.
#pragma once

#include <SDL.h>

#include <vector>

namespace qb {

class Engine;

// Keys and game controllers for the engine: arrows and Tab move the focus, Return and Space tap it, Escape
// is the back key; a controller's pad or left stick moves, A taps and B is the back key.
class SdlInput {
  public:
    explicit SdlInput(Engine& engine) : engine_(&engine) {}
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;
    SdlInput(SdlInput&&) = delete;
    SdlInput& operator=(SdlInput&&) = delete;

    // Returns whether the event was a key's or a controller's (handled here).
    bool handle(const SDL_Event& e);
    // Starts SDL's game controllers (after the first frame: finding the devices takes a while); those
    // attached then, and later, arrive as device events and are opened.
    void startControllers();

  private:
    void stick(int axis, int value);

    Engine* engine_;
    bool started_ = false;
    std::vector<SDL_GameController*> open_;
    // The left stick counts as a pad pressed once it is pushed far, and again only after it came back.
    int stickX_ = 0;
    int stickY_ = 0;
};

} // namespace qb
