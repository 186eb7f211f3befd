// The app driven as the desktop host drives it (SimulatedHost over the host's own FramePacer): a frame only
// when the engine says something is due, the clock jumping over the waits in between. Start-up, ads and the
// match clock must get along with that, each screen left alone must cost the frames it needs and no more,
// and the last drawn frame must show the screen that is really there.
#include "ScreensFixture.h"

#include "match/GmMng.h"
#include "platform/script/SimulatedHost.h"

#include <memory>
#include <string>
#include <vector>

namespace qb::test {
namespace {

bool sameItem(const DrawItem& a, const DrawItem& b) {
    return a.kind == b.kind && a.image == b.image && a.rect.x == b.rect.x && a.rect.y == b.rect.y &&
           a.rect.w == b.rect.w && a.rect.h == b.rect.h && a.color.r == b.color.r && a.color.g == b.color.g &&
           a.color.b == b.color.b && a.color.a == b.color.a && a.text == b.text &&
           a.fontPixels == b.fontPixels;
}

class IdleHost : public ScreensFixture {
  protected:
    void startHost() {
        host = std::make_unique<SimulatedHost>(*engine, [this] { ++wakes; });
    }
    // The host's loop for `seconds` of its clock, in turns of 1/60 s; returns the frames drawn meanwhile.
    long idle(double seconds) {
        const long before = engine->framesDrawn();
        const long turns = std::lround(seconds / frameStep);
        for (long i = 0; i < turns; ++i) {
            host->advance(frameStep);
        }
        return engine->framesDrawn() - before;
    }
    // A tap as the window delivers it: press and release, then the host's loop runs on.
    void hostTap(const std::string& name) {
        const SceneObject* obj = engine->scene().findActive(name);
        ASSERT_NE(obj, nullptr) << "no active object named " << name;
        const PixelRect r = engine->scene().colliderRect(*obj);
        engine->tapAt(r.x + r.w * 0.5F, r.y + r.h * 0.5F);
        idle(2.0);
    }
    // The frame last drawn is what a frame drawn now would show.
    [[nodiscard]] ::testing::AssertionResult showsTheScene() const {
        const std::vector<DrawItem> shown = engine->lastDrawList();
        const std::vector<DrawItem> now = engine->currentDrawList();
        std::size_t same = 0;
        while (same < shown.size() && same < now.size() && sameItem(shown[same], now[same])) {
            ++same;
        }
        if (same == shown.size() && same == now.size()) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the shown frame has " << shown.size() << " items, the scene "
                                             << now.size() << "; they part at item " << same;
    }

    std::unique_ptr<SimulatedHost> host;
    long wakes = 0; // times the host woke to run frames
};

TEST_F(IdleHost, StartsUpPlaysAndSleepsOnTheTitle) {
    startApp();
    startHost();
    idle(10.0);
    ASSERT_TRUE(active("StartButton")) << "the start-up stalled without frames";
    // The start-up's screens, queries and ad stand-ins wake the host for what they show or deliver, not for
    // every frame until their next event.
    EXPECT_LT(wakes, 30) << "host wakes in the first 10 s";
    EXPECT_LT(idle(60.0), 30) << "the title left alone";
    hostTap("StartButton");
    idle(3.0);
    ASSERT_TRUE(active("ModeBtn0"));
    hostTap("ModeBtn0");
    idle(3.0);
    // The match clock runs on without any input, on the host's clock: 5 s after the tap its last frame
    // showed the fourth second.
    EXPECT_GE(GmMng::ScrTime, 4.0F);
    EXPECT_LT(GmMng::ScrTime, 5.0F);
}

// Frames drawn in a minute on each screen waiting for a tap: a solo board draws the clock's seconds, every
// other screen next to nothing.
TEST_F(IdleHost, FramesPerMinuteOnEachWaitingScreen) {
    struct Case {
        std::string screen;
        long least;
        long most;
    };
    const std::vector<Case> cases = {
        {"title", 0, 3},         {"start menu", 0, 3}, {"8-card board", 58, 62}, {"16-card board", 58, 62},
        {"36-card board", 0, 3}, {"how-to", 0, 3},     {"collection", 0, 3},     {"result", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        TearDown();
        SetUp();
        if (c.screen == "title") {
            toTitle();
        } else {
            toStartMenu();
        }
        if (c.screen.find("board") != std::string::npos) {
            tap("ModeBtn" + std::to_string(c.screen[0] == '8' ? 0 : c.screen[0] == '1' ? 1 : 2));
        } else if (c.screen == "how-to") {
            tap("HowtoBtn");
        } else if (c.screen == "collection") {
            tap("ClctBtn");
        } else if (c.screen == "result") {
            playToResult(0);
            ASSERT_TRUE(active("ResultScene(Clone)"));
        }
        step(3.0); // the screen's own animations end
        startHost();
        idle(1.0);
        const long drawn = idle(60.0);
        EXPECT_GE(drawn, c.least);
        EXPECT_LE(drawn, c.most);
        EXPECT_TRUE(showsTheScene());
    }
}

// Each way back to the start menu leaves the window showing the start menu, not the screen that went.
TEST_F(IdleHost, TheShownFrameFollowsEveryWayBack) {
    struct Case {
        std::vector<std::string> taps;
        std::string gone;
    };
    const std::vector<Case> cases = {
        {{"HowtoBtn", "BackBtn"}, "HowtoScene(Clone)"},
        {{"ClctBtn", "BackBtn"}, "ClctScene(Clone)"},
        {{"ModeBtn0", "BackBtn"}, "GameScene0(Clone)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gone);
        TearDown();
        SetUp();
        toStartMenu();
        startHost();
        idle(1.0);
        for (const std::string& name : c.taps) {
            hostTap(name);
            EXPECT_TRUE(showsTheScene()) << "after " << name;
        }
        EXPECT_EQ(find(c.gone), nullptr);
        idle(10.0);
        EXPECT_TRUE(showsTheScene());
    }
    // The result's collection button: the result goes, the collection comes.
    TearDown();
    SetUp();
    toStartMenu();
    playToResult(0);
    step(3.0);
    startHost();
    hostTap("ClctBtn");
    idle(10.0);
    EXPECT_EQ(find("ResultScene(Clone)"), nullptr);
    EXPECT_TRUE(showsTheScene());
}

} // namespace
} // namespace qb::test
