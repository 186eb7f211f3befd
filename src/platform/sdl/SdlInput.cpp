// The desktop's keys and a controller's pad, stick and buttons as the engine's keys.
#include "platform/sdl/SdlInput.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <string>

namespace qb {

namespace {

// Of the stick's range of 32767: pushed past this it moves the focus, back under the lower it may again.
constexpr int pushed = 20000;
// The gap between the two limits keeps a wavering stick quiet: readings of 20500, 19000 and 20500
// send one key, as 19000 does not clear the latch.
constexpr int released = 10000;

} // namespace

// Controllers are closed while their subsystem still runs. The subsystem is quit only if
// startControllers() succeeded, so SDL's count of starts stays balanced.
SdlInput::~SdlInput() {
    for (SDL_GameController* c : open_) {
        SDL_GameControllerClose(c);
    }
    if (started_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

// Opens no controller itself: SDL reports those already plugged in as added devices, and handle()
// opens them. A second call does nothing once started; after a failure the flag is cleared, so a
// later call tries again.
void SdlInput::startControllers() {
    if (started_) {
        return;
    }
    started_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::info(std::string("No game controllers: ") + SDL_GetError());
        started_ = false;
    }
}

// Turns a stream of axis positions into single key presses. Each axis latches the direction it
// last sent (-1, 0 or 1), so a stick held over moves the focus once and must come back towards the
// centre before the same direction counts again.
void SdlInput::stick(int axis, int value) {
    int& latched = axis == SDL_CONTROLLER_AXIS_LEFTX ? stickX_ : stickY_;
    const int dir = value > pushed ? 1 : (value < -pushed ? -1 : 0);
    if (dir == 0) {
        if (value < released && value > -released) {
            latched = 0;
        }
        return;
    }
    // Only the same direction is held back: a swing from 25000 straight to -25000 sends the
    // opposite key without a reading near the centre.
    if (dir == latched) {
        return;
    }
    latched = dir;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        engine_->keyDown(dir > 0 ? Key::Right : Key::Left);
    } else {
        // SDL's vertical axis grows downwards, so a positive value is Down.
        engine_->keyDown(dir > 0 ? Key::Down : Key::Up);
    }
}

// True means the event's type belongs here, even if that key or button does nothing; false leaves
// the event to the caller.
bool SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN: {
        const SDL_Keycode k = e.key.keysym.sym;
        const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
            engine_->pressBack();
        } else if (k == SDLK_LEFT || k == SDLK_RIGHT || k == SDLK_UP || k == SDLK_DOWN) {
            // Held, an arrow goes on moving as the system repeats it.
            engine_->keyDown(k == SDLK_LEFT    ? Key::Left
                             : k == SDLK_RIGHT ? Key::Right
                             : k == SDLK_UP    ? Key::Up
                                               : Key::Down);
        } else if (k == SDLK_TAB) {
            engine_->keyDown(shift ? Key::Previous : Key::Next);
        } else if ((k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE) && e.key.repeat == 0) {
            // Held, it taps once.
            engine_->keyDown(Key::Activate);
        }
        return true;
    }
    case SDL_KEYUP:
        return true;
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device `which` is a device index, but for a removed one it is an instance
        // id, hence the different lookup below.
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
            open_.push_back(c);
            const char* name = SDL_GameControllerName(c);
            Log::info(std::string("Game controller: ") + Log::excerpt(name != nullptr ? name : "unnamed"));
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        open_.erase(std::remove_if(open_.begin(), open_.end(),
                                   [&](SDL_GameController* c) {
                                       // The id is read before closing, as the handle is invalid
                                       // afterwards. remove_if tests each element once, so no
                                       // controller is closed twice.
                                       const bool gone =
                                           SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) ==
                                           e.cdevice.which;
                                       if (gone) {
                                           SDL_GameControllerClose(c);
                                       }
                                       return gone;
                                   }),
                    open_.end());
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            engine_->keyDown(Key::Left);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            engine_->keyDown(Key::Right);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            engine_->keyDown(Key::Up);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            engine_->keyDown(Key::Down);
            break;
        case SDL_CONTROLLER_BUTTON_A:
            engine_->keyDown(Key::Activate);
            break;
        case SDL_CONTROLLER_BUTTON_B:
            engine_->pressBack();
            break;
        default:
            break;
        }
        return true;
    case SDL_CONTROLLERBUTTONUP:
        return true;
    case SDL_CONTROLLERAXISMOTION:
        // The right stick and the triggers are taken but ignored.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            stick(e.caxis.axis, e.caxis.value);
        }
        return true;
    default:
        return false;
    }
}

} // namespace qb
