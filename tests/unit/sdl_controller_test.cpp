// A game controller's presses through SDL's event queue: the pad and the left stick move the focus over the
// start menu, A taps the focused mode button, B is the back key. The events are pushed into SDL's queue as a
// controller's driver would put them there, and also come from a virtual controller attached to SDL.
#include "ScreensFixture.h"

#include "platform/sdl/SdlInput.h"

#include <SDL.h>

namespace qb::test {
namespace {

class Controller : public ScreensFixture {
  protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    }
    void TearDown() override {
        input.reset();
        SDL_Quit();
        ScreensFixture::TearDown();
    }
    // What SDL's queue holds goes to the input, then one frame runs.
    void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            input->handle(e);
        }
        frames(1);
    }
    void push(Uint8 button) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = button;
        e.cbutton.state = SDL_PRESSED;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        e.type = SDL_CONTROLLERBUTTONUP;
        e.cbutton.state = SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        pump();
    }
    void stick(Sint16 y) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
        e.caxis.value = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        pump();
    }
    std::string focused() {
        const SceneObject* f = engine->navigator().focused();
        return f != nullptr ? f->name : "none";
    }

    std::unique_ptr<SdlInput> input;
};

TEST_F(Controller, PadAndStickMoveTheFocusAndAStartsTheGame) {
    toStartMenu();
    input = std::make_unique<SdlInput>(*engine);
    push(SDL_CONTROLLER_BUTTON_DPAD_DOWN); // the first press shows where the focus is
    EXPECT_EQ(focused(), "ModeBtn0");
    EXPECT_TRUE(engine->navigator().ringShown());
    push(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(focused(), "ModeBtn1");
    push(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(focused(), "ModeBtn0");
    // Pushed far, the stick moves once; held there, not again; let back and pushed again, once more.
    stick(30000);
    EXPECT_EQ(focused(), "ModeBtn1");
    stick(31000);
    EXPECT_EQ(focused(), "ModeBtn1");
    stick(0);
    stick(30000);
    EXPECT_EQ(focused(), "ModeBtn2");
    stick(-30000);
    EXPECT_EQ(focused(), "ModeBtn1");
    push(SDL_CONTROLLER_BUTTON_A);
    step(0.5);
    EXPECT_TRUE(active("GameScene1(Clone)"));
    EXPECT_EQ(focused(), "Card00");
    push(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(engine->backPressedThisFrame());
}

TEST_F(Controller, AVirtualControllerAttachedToSdlTapsTheFocusedButton) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        GTEST_SKIP() << "no game controller support: " << SDL_GetError();
    }
    toStartMenu();
    input = std::make_unique<SdlInput>(*engine);
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    pump(); // the controller is found and opened
    const auto press = [&](SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(joystick, b, SDL_PRESSED);
        pump();
        SDL_JoystickSetVirtualButton(joystick, b, SDL_RELEASED);
        pump();
    };
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(focused(), "ModeBtn2");
    press(SDL_CONTROLLER_BUTTON_A);
    step(0.5);
    EXPECT_TRUE(active("GameScene2(Clone)"));
    input.reset();
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
}

} // namespace
} // namespace qb::test
