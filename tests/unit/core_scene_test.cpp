/*
 * Runs a real Engine frame by frame, with settings in memory and no sound, and checks when objects
 * wake, update, draw, take taps and die. Scenes come from JSON templates through load() or are
 * built by hand with button(). Each Probe appends its calls to the shared events list, which a
 * test clears once its scene is set up, so that the comparison covers only the step under test.
 * Drawing is checked through the engine's last draw list or through a renderer that counts.
 */
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NullAudio.h"
#include "platform/core/Renderer.h"
#include "platform/standins/MemorySettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace qb {
namespace {

// Global because the engine itself creates the probes named in a template, so a test has no chance
// to hand them a list. SetUp empties it for each test.
std::vector<std::string> events; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

// Writes every lifecycle call as "<object>.<call>".
class Probe final : public Component {
  public:
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void start() override { note("start"); }
    void update(float /*dt*/) override {
        note("update");
        // One shot: the pointer is cleared after the call, so later updates neither destroy twice
        // nor touch an object that is gone.
        if (destroyOnUpdate != nullptr) {
            scene().destroy(destroyOnUpdate);
            destroyOnUpdate = nullptr;
        }
    }
    void onTap() override { note("tap"); }
    void onDestroy() override { note("destroy"); }
    [[nodiscard]] const char* typeName() const override { return "Probe"; }

    // Not owned. A test sets it to have an object destroyed in the middle of a frame, during this
    // probe's update.
    SceneObject* destroyOnUpdate = nullptr;

  private:
    void note(const char* what) { events.push_back(gameObject().name + "." + what); }
};

class SceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        events.clear();
        Log::setEcho(false);
        EngineServices s;
        s.settings = &store;
        s.audio = &audio;
        engine = std::make_unique<Engine>(s, 1);
        engine->setScreenSize(720, 1280);
        // Probe and the picture must be registered before load(), because the templates refer to
        // both by name.
        engine->components().add<Probe>();
        engine->images().add("pic@2x", 200, 200); // one world unit square
    }
    void TearDown() override {
        // The engine goes while the echo is still off, so anything it logs on the way out stays
        // out of the test output.
        engine.reset();
        Log::setEcho(true);
    }

    SceneObject* load(const std::string& name, const std::string& json) {
        std::vector<std::string> errors;
        const Template* t =
            engine->templates().loadText(name, json, "", engine->images(), engine->components(), errors);
        // The message is evaluated only on failure, so front() is not called on an empty list. A
        // template that fails to load gives null, which callers check with ASSERT.
        EXPECT_TRUE(errors.empty()) << errors.front();
        return t != nullptr ? engine->instantiate(t) : nullptr;
    }
    // A one-unit square at world (x, y) with a collider of that sort order.
    SceneObject& button(const std::string& name, float x, float y, int sort) {
        SceneObject& o = engine->scene().createObject(name);
        o.localPosition = Vec3{x, y, 0};
        o.size = Vec2{1, 1};
        o.collider = std::make_unique<Collider>();
        o.collider->sortOrder = sort;
        o.addComponent(std::make_unique<Probe>());
        // Comes last, when the collider and the probe are already attached.
        engine->scene().activate(o);
        return o;
    }
    void tapWorld(float x, float y) {
        // tapAt() takes screen pixels, so the world point goes through the camera first. The frame
        // that follows lets callers check events straight away.
        const Vec2 p = engine->scene().camera().worldToScreen(x, y);
        engine->tapAt(p.x, p.y);
        engine->frame(1.0F / 60.0F);
    }
    [[nodiscard]] static std::vector<std::string> only(const std::string& prefix) {
        std::vector<std::string> out;
        // rfind with position 0 matches only at the start of the entry. The prefix "Late." takes
        // "Late.tap" but not "LaterButBehind.tap", which "Late" alone would also take.
        std::copy_if(events.begin(), events.end(), std::back_inserter(out),
                     [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
        return out;
    }

    MemorySettingsStore store;
    NullAudio audio;
    // Declared after store and audio, which it points to, so it is destroyed before them.
    std::unique_ptr<Engine> engine;
};

using Events = std::vector<std::string>;

TEST_F(SceneTest, ActiveObjectIsCreatedAndEnabledAtOnceAndStartsBeforeItsFirstUpdate) {
    SceneObject* root = load("Screen", R"({"nodes":[{"path":"","components":[{"type":"Probe"}]},
                                                    {"path":"Kid","components":[{"type":"Probe"}]}]})");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, "Screen(Clone)");
    // No frame has run yet: both calls happen inside instantiate(), and a parent finishes both
    // before its child begins.
    EXPECT_EQ(events, (Events{"Screen(Clone).awake", "Screen(Clone).enable", "Kid.awake", "Kid.enable"}));
    events.clear();
    engine->frame(1.0F / 60.0F);
    engine->frame(1.0F / 60.0F);
    // Two frames give one start and two updates, so start falls in the same frame as the first
    // update.
    EXPECT_EQ(only("Kid"), (Events{"Kid.start", "Kid.update", "Kid.update"}));
}

// Child is active itself but sits under an inactive parent, which is enough to keep it silent and
// undrawn.
TEST_F(SceneTest, InactiveObjectGetsNothingUntilActivatedAndIsNeitherUpdatedNorDrawn) {
    SceneObject* root = load("Screen", R"({"nodes":[{"path":""},
        {"path":"Off","active":false,"image":{"src":"pic@2x"},"components":[{"type":"Probe"}]},
        {"path":"Off/Child","image":{"src":"pic@2x"},"components":[{"type":"Probe"}]}]})");
    ASSERT_NE(root, nullptr);
    engine->frame(1.0F / 60.0F);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(engine->lastDrawList().empty());

    SceneObject* off = root->findPath("Off");
    off->setActive(true);
    EXPECT_EQ(events, (Events{"Off.awake", "Off.enable", "Child.awake", "Child.enable"}));
    engine->frame(1.0F / 60.0F);
    // Off and Child each have a picture; the root has none.
    EXPECT_EQ(engine->lastDrawList().size(), 2U);

    events.clear();
    off->setActive(false);
    engine->frame(1.0F / 60.0F);
    EXPECT_EQ(events, (Events{"Off.disable", "Child.disable"}));
    EXPECT_TRUE(engine->lastDrawList().empty());

    // Awake and start are once per life; enabling again repeats only onEnable.
    events.clear();
    off->setActive(true);
    engine->frame(1.0F / 60.0F);
    // Neither awake nor start comes back. Child's entries are filtered out, as they begin with its
    // own name.
    EXPECT_EQ(only("Off"), (Events{"Off.enable", "Off.update"}));
}

TEST_F(SceneTest, DestroyMidFrameTakesEffectAtTheEndOfTheFrameWithTheSubtree) {
    SceneObject& a = button("A", 0, 0, 1);
    SceneObject& b = button("B", 0, 0, 1);
    SceneObject& child = engine->scene().createObject("BChild", &b);
    child.addComponent(std::make_unique<Probe>());
    engine->scene().activate(child);
    // Uses up the start calls, so that the list compared below holds only the frame with the
    // destroy in it.
    engine->frame(1.0F / 60.0F);
    events.clear();

    // B's update must come after A's for this to test anything; the list below has no B.update
    // because B was marked before its turn.
    a.getComponent<Probe>()->destroyOnUpdate = &b;
    engine->frame(1.0F / 60.0F);
    // B is marked during A's update: it is skipped for the rest of the frame, then torn down children first.
    EXPECT_EQ(events, (Events{"A.update", "B.disable", "BChild.disable", "BChild.destroy", "B.destroy"}));
    // findQuiet() because a miss is the expected result here, and find() logs one.
    EXPECT_EQ(engine->scene().findQuiet("B"), nullptr);
    EXPECT_EQ(engine->scene().findQuiet("BChild"), nullptr);
    EXPECT_NE(engine->scene().findQuiet("A"), nullptr);
}

TEST_F(SceneTest, AScreenClosedInAFrameIsNotInItsPictureAndTheNextFrameIsDue) {
    SceneObject* under = load("Under", R"({"nodes":[{"path":"","image":{"src":"pic@2x"}}]})");
    SceneObject* closer = load("Closer", R"({"nodes":[{"path":"","components":[{"type":"Probe"}]}]})");
    SceneObject* over = load("Over", R"({"nodes":[{"path":"","image":{"src":"pic@2x","sort":5}},
                                                  {"path":"Kid","image":{"src":"pic@2x"}}]})");
    ASSERT_TRUE(under != nullptr && closer != nullptr && over != nullptr);
    engine->frame(1.0F / 60.0F);
    ASSERT_EQ(engine->lastDrawList().size(), 3U);
    // Infinity means nothing asks for another frame. Closer's probe has an update, but that alone
    // does not make one due.
    EXPECT_TRUE(std::isinf(engine->secondsUntilDue()));

    closer->getComponent<Probe>()->destroyOnUpdate = over;
    engine->frame(1.0F / 60.0F);
    // Three pictures less Over and its Kid leave only Under.
    EXPECT_EQ(engine->lastDrawList().size(), 1U) << "the closed screen, subtree and all, is left out";
    // Its end ran after the drawing: a host must draw again before it sleeps.
    EXPECT_EQ(engine->secondsUntilDue(), 0.0);
    engine->frame(1.0F / 60.0F);
    EXPECT_TRUE(std::isinf(engine->secondsUntilDue()));
}

// Keeps the item counts of the frames it is asked to draw and the files it writes.
class CountingRenderer final : public Renderer {
  public:
    bool render(const std::vector<DrawItem>& items, const std::string& capturePath) override {
        drawn.push_back(items.size());
        // Noted on every call, so drawn and captures keep the same length and back() of both
        // speaks of the same call.
        captures.push_back(capturePath);
        return true;
    }
    [[nodiscard]] Vec2 measureText(const std::string& /*text*/, float /*fontPixels*/,
                                   float /*wrapWidth*/) const override {
        return {};
    }
    std::vector<std::size_t> drawn;
    std::vector<std::string> captures;
};

TEST_F(SceneTest, AScreenshotOfTheShownFrameIsTheLastDrawnOneAndMakesNoFrameDue) {
    CountingRenderer renderer;
    EngineServices s;
    s.settings = &store;
    s.audio = &audio;
    s.renderer = &renderer;
    // Services are given at construction, so using a renderer takes a new engine. What SetUp
    // registered is lost with the old one: the picture is added again, and Probe is not needed by
    // this template.
    engine = std::make_unique<Engine>(s, 1);
    engine->setScreenSize(720, 1280);
    engine->images().add("pic@2x", 200, 200);
    SceneObject* root = load("Screen", R"({"nodes":[{"path":"","image":{"src":"pic@2x"}},
        {"path":"Later","active":false,"image":{"src":"pic@2x"}}]})");
    ASSERT_NE(root, nullptr);
    engine->frame(1.0F / 60.0F);
    root->findPath("Later")->setActive(true); // not drawn yet

    engine->setCaptureShownFrame(true);
    // No frame is run: the renderer is called at once with the one item last drawn, although two
    // pictures are active by now.
    engine->requestCapture("shown.png");
    EXPECT_TRUE(engine->lastCaptureOk());
    EXPECT_EQ(renderer.captures.back(), "shown.png");
    EXPECT_EQ(renderer.drawn.back(), 1U) << "the capture shows what the window shows";
    EXPECT_TRUE(std::isinf(engine->secondsUntilDue()));

    engine->setCaptureShownFrame(false);
    engine->requestCapture("next.png");
    // In this mode the request waits for a frame and makes one due immediately.
    EXPECT_EQ(engine->secondsUntilDue(), 0.0);
    engine->frame(1.0F / 60.0F);
    EXPECT_EQ(renderer.captures.back(), "next.png");
    EXPECT_EQ(renderer.drawn.back(), 2U) << "a capture of the next frame draws the scene as it stands";
}

// Sort orders are 300, 100 and 200 in order of creation, so neither the first-made nor the
// last-made rule would pass both this check and the cases below.
TEST_F(SceneTest, TapGoesToTheFrontMostEnabledColliderBySortOrderNotCreationOrder) {
    button("Front", 0, 0, 300);
    button("Back", 0, 0, 100);
    button("LaterButBehind", 0, 0, 200);
    engine->frame(1.0F / 60.0F);
    events.clear();

    tapWorld(0, 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Front.tap"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "LaterButBehind.tap"), 0);

    struct Case {
        const char* what;
        void (*change)(SceneObject&);
        const char* expected;
    };
    // Switching the front one off in different ways hands the tap to the next one back.
    const Case cases[] = {
        {"collider off", [](SceneObject& o) { o.collider->enabled = false; }, "LaterButBehind.tap"},
        {"object inactive", [](SceneObject& o) { o.setActive(false); }, "LaterButBehind.tap"},
    };
    for (const auto& c : cases) {
        SceneObject* front = engine->scene().findQuiet("Front");
        // Undoes the previous case, so each one starts with Front fully switched on.
        front->collider->enabled = true;
        front->setActive(true);
        c.change(*front);
        events.clear();
        tapWorld(0, 0);
        EXPECT_EQ(std::count(events.begin(), events.end(), std::string(c.expected)), 1) << c.what;
        // The tap moves back one step only, to sort order 200, and does not also reach 100.
        EXPECT_EQ(std::count(events.begin(), events.end(), "Back.tap"), 0) << c.what;
    }
}

TEST_F(SceneTest, HandlerlessBlockerInFrontSwallowsTheTap) {
    button("Under", 0, 0, 200);
    SceneObject& blocker = engine->scene().createObject("Blocker");
    blocker.size = Vec2{6.4F, 16.0F};
    blocker.collider = std::make_unique<Collider>();
    // Above Under's 200. The blocker has no component at all; its collider alone is enough to take
    // the tap.
    blocker.collider->sortOrder = 450;
    engine->frame(1.0F / 60.0F);
    events.clear();
    tapWorld(0, 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Under.tap"), 0);
    blocker.collider->enabled = false;
    tapWorld(0, 0);
    // events was not cleared in between, so a count of 1 also shows that the swallowed tap was not
    // delivered late.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Under.tap"), 1);
}

// A button switched on at the end of a frame (after that frame's starts and layout) takes a tap in the very
// next frame, started first, where it is shown.
TEST_F(SceneTest, ButtonSwitchedOnLateInAFrameTakesATapInTheNext) {
    // Switched off before its first frame, so its start is still owed when the tap comes. The
    // position off the centre shows that the tap is tested against its real place.
    SceneObject& b = button("Late", 1.5F, -2.0F, 300);
    b.setActive(false);
    engine->frame(1.0F / 60.0F);
    b.setActive(true);
    events.clear();
    tapWorld(1.5F, -2.0F);
    EXPECT_EQ(only("Late."), (Events{"Late.start", "Late.tap", "Late.update"}));
}

TEST_F(SceneTest, PressAndReleaseOverDifferentObjectsIsNoTap) {
    button("Left", -1.5F, 0, 200);
    button("Right", 1.5F, 0, 200);
    engine->frame(1.0F / 60.0F);
    events.clear();
    const Vec2 l = engine->scene().camera().worldToScreen(-1.5F, 0);
    const Vec2 r = engine->scene().camera().worldToScreen(1.5F, 0);
    // The squares are one unit wide, spanning -2 to -1 and 1 to 2, so the press and the release
    // cannot hit the same one.
    engine->pointerDown(l.x, l.y);
    engine->pointerUp(r.x, r.y);
    engine->frame(1.0F / 60.0F);
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.find(".tap") != std::string::npos; }),
              0);
}

// Top is first in the tree but has the higher sort order, 250 against 210. Both share one picture,
// so the red tint is what tells them apart in the list.
TEST_F(SceneTest, DrawOrderFollowsSortOrderNotTreeOrder) {
    SceneObject* root = load("Screen", R"({"nodes":[{"path":""},
        {"path":"Top","image":{"src":"pic@2x","sort":250}},
        {"path":"Bottom","image":{"src":"pic@2x","sort":210,"color":"#ff0000"}}]})");
    ASSERT_NE(root, nullptr);
    engine->frame(1.0F / 60.0F);
    const auto& list = engine->lastDrawList();
    ASSERT_EQ(list.size(), 2U);
    EXPECT_FLOAT_EQ(list[0].color.g, 0.0F); // the red one, drawn first = behind
    EXPECT_FLOAT_EQ(list[1].color.g, 1.0F);
}

TEST_F(SceneTest, LookupOfAMissingNameLogsAndReturnsNothing) {
    // Catches the log lines even though SetUp has switched the echo off.
    LogCapture log;
    EXPECT_EQ(engine->scene().find("NoSuchThing"), nullptr);
    EXPECT_TRUE(log.contains("NoSuchThing"));
    EXPECT_EQ(engine->instantiate("NoSuchTemplate"), nullptr);
    EXPECT_TRUE(log.contains("NoSuchTemplate"));
    // Destroying null must do nothing, and the frame after it must still run; the test passes by
    // getting through both.
    engine->scene().destroy(nullptr);
    engine->frame(1.0F / 60.0F);
}

} // namespace
} // namespace qb
