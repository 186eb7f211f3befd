// The keyboard's focus on every screen: the reading order of what it can reach (rows top to bottom, each
// left to right), where it lands when the screen opens, and that it comes back to the button that opened
// a screen once that screen closes.
#include "ScreensFixture.h"

#include "platform/core/FocusNavigator.h"

#include <sstream>

namespace qb::test {
namespace {

class Focus : public ScreensFixture {
  protected:
    // "A B / C": rows split by " / ", the objects the focus can reach in each.
    std::string order() {
        (void)engine->currentDrawList(); // laid out as shown
        std::ostringstream out;
        int row = -1;
        for (const FocusItem& item : engine->navigator().items()) {
            if (!item.tappable) {
                continue;
            }
            if (row >= 0) {
                out << (item.row != row ? " / " : " ");
            }
            row = item.row;
            out << item.object->name;
        }
        return out.str();
    }
    std::string focused() {
        const SceneObject* f = engine->navigator().focused();
        return f != nullptr ? f->name : "none";
    }
    void key(Key k) {
        engine->keyDown(k);
        frames(1);
    }
};

struct ScreenCase {
    const char* screen;
    const char* opener; // tapped on the start menu; "" for the start menu itself
    const char* order;
    const char* first;
};

const ScreenCase screens[] = {
    {"start menu", "",
     "ModeBtn0 / ModeBtn1 / ModeBtn2 / SoundBtn RankBtn HowtoBtn ClctBtn MibracBtn FennowBtn", "ModeBtn0"},
    {"8 cards", "ModeBtn0", "Card00 Card01 Card02 Card03 / Card04 Card05 Card06 Card07 / BackBtn", "Card00"},
    {"16 cards", "ModeBtn1",
     "Card00 Card01 Card02 Card03 / Card04 Card05 Card06 Card07 / Card08 Card09 Card10 Card11 / Card12 "
     "Card13 "
     "Card14 Card15 / BackBtn",
     "Card00"},
    {"36 cards", "ModeBtn2",
     "Card00 Card01 Card02 Card03 Card04 Card05 / Card06 Card07 Card08 Card09 Card10 Card11 / Card12 Card13 "
     "Card14 Card15 Card16 Card17 / Card18 Card19 Card20 Card21 Card22 Card23 / Card24 Card25 Card26 Card27 "
     "Card28 Card29 / Card30 Card31 Card32 Card33 Card34 Card35 / BackBtn",
     "Card00"},
    {"how to play", "HowtoBtn", "BackBtn PrevBtn NextBtn", "NextBtn"},
    {"collection", "ClctBtn", "BackBtn PrevBtn NextBtn", "NextBtn"},
};

TEST_F(Focus, EveryScreenInReadingOrderOpeningOnItsFirstObject) {
    for (const ScreenCase& c : screens) {
        SCOPED_TRACE(c.screen);
        toStartMenu();
        key(Key::Down); // the first key shows the ring where the focus is
        if (*c.opener != '\0') {
            tap(c.opener);
            step(1.0);
        }
        EXPECT_EQ(order(), c.order);
        EXPECT_EQ(focused(), c.first);
        TearDown();
        SetUp();
    }
}

TEST_F(Focus, TitleAndResultInReadingOrder) {
    toTitle();
    key(Key::Down);
    EXPECT_EQ(order(), "StartButton / PrivacyButton ContactButton");
    EXPECT_EQ(focused(), "StartButton");
    key(Key::Activate);
    step(2.6);
    playToResult(0);
    step(2.0);
    EXPECT_EQ(order(), "ShareBtn / BackBtn ClctBtn RankBtn MibracBtn");
    EXPECT_EQ(focused(), "BackBtn");
}

TEST_F(Focus, TheSoundSwitchSaysItsState) {
    toStartMenu();
    const auto soundLabel = [&] {
        for (const FocusItem& item : engine->navigator().items()) {
            if (item.object->name == "SoundBtn") {
                return item.label;
            }
        }
        return std::string("none");
    };
    EXPECT_EQ(soundLabel(), "sound on");
    tap("SoundBtn");
    EXPECT_EQ(soundLabel(), "sound off");
    tap("SoundBtn");
    EXPECT_EQ(soundLabel(), "sound on");
}

TEST_F(Focus, ComesBackToTheButtonThatOpenedAScreen) {
    toStartMenu();
    key(Key::Down); // shows the ring on the first mode button
    key(Key::Down);
    ASSERT_EQ(focused(), "ModeBtn1");
    key(Key::Right); // the end of a row: on to the next object in reading order
    ASSERT_EQ(focused(), "ModeBtn2");
    key(Key::Down); // the nearest across in the row below
    ASSERT_EQ(focused(), "HowtoBtn");
    key(Key::Right);
    ASSERT_EQ(focused(), "ClctBtn");
    key(Key::Left);
    ASSERT_EQ(focused(), "HowtoBtn");
    key(Key::Activate);
    step(1.0);
    ASSERT_TRUE(active("HowtoScene(Clone)"));
    EXPECT_EQ(focused(), "NextBtn");
    key(Key::Left);
    key(Key::Left);
    ASSERT_EQ(focused(), "BackBtn");
    key(Key::Activate);
    step(1.0);
    EXPECT_FALSE(active("HowtoScene(Clone)"));
    EXPECT_EQ(focused(), "HowtoBtn");
}

} // namespace
} // namespace qb::test
