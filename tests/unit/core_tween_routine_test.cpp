/*
 * Steps an engine by hand at sixty frames a second and checks when tweens and coroutine routines
 * move on, finish and are dropped. A host component starts both, and its routines note a frame
 * number or a word as they resume. Since a frame runs only when a test asks for one, a time in
 * seconds turns into a known number of frames. Other tests cover when the next frame is due, the
 * release of locals, long chains of routines and the cap on a long step.
 */
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NullAudio.h"
#include "platform/core/Tween.h"
#include "platform/standins/MemorySettingsStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace qb {
namespace {

constexpr float frameStep = 1.0F / 60.0F;

// Counts live instances: a routine's locals must be destroyed with it.
struct Guard {
    explicit Guard(int* live) : live_(live) { ++*live_; }
    ~Guard() { --*live_; }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    Guard(Guard&&) = delete;
    Guard& operator=(Guard&&) = delete;

  private:
    int* live_;
};

class Host final : public Component {
  public:
    std::vector<long> resumedAt; // frame numbers
    std::vector<std::string> trace;
    int completions = 0;
    bool flag = false;

    [[nodiscard]] const char* typeName() const override { return "Host"; }

    Routine waitSeconds(float s) {
        co_await WaitSeconds{s};
        resumedAt.push_back(frameNow());
    }
    Routine nextFrame() {
        co_await NextFrame{};
        resumedAt.push_back(frameNow());
    }
    // The first entry is made inside startRoutine, as a routine runs up to its first wait at once.
    // The second tells by the draw list whether drawing came before the resume.
    Routine endOfFrame() {
        trace.emplace_back("before");
        co_await EndOfFrame{};
        trace.emplace_back(engine().lastDrawList().empty() ? "after-empty" : "after-draw");
    }
    // The wait holds the flag's address and reads it later, so the flag has to live as long as the
    // routine.
    Routine untilFlag() {
        co_await WaitUntil{&flag};
        resumedAt.push_back(frameNow());
    }
    // The guard lives in the coroutine's own frame, so the count drops when that frame is
    // destroyed, even if the wait never ended.
    Routine holdsGuard(int* live) {
        Guard g(live);
        co_await WaitSeconds{1.0F};
        trace.emplace_back("ran past the wait"); // touches this component: must never run once it is gone
    }
    // Each level counts itself after its child is done, so nested(n) adds n + 1 completions.
    Routine nested(int depth) {
        if (depth > 0) {
            co_await nested(depth - 1);
        }
        ++completions;
    }
    Routine twoWaits() {
        co_await WaitSeconds{0.4F};
        resumedAt.push_back(frameNow());
        co_await WaitSeconds{0.4F};
        resumedAt.push_back(frameNow());
    }

    [[nodiscard]] long frameNow() const { return engine().frameCount(); }
};

class TweenRoutineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        EngineServices s;
        s.settings = &store;
        s.audio = &audio;
        engine = std::make_unique<Engine>(s, 1);
        obj = &engine->scene().createObject("Obj");
        host = dynamic_cast<Host*>(&obj->addComponent(std::make_unique<Host>()));
        engine->scene().activate(*obj);
        // Takes up the activation, so a test starts from an idle engine; one of them asserts that
        // no frame is due.
        engine->frame(frameStep);
    }
    void TearDown() override {
        engine.reset();
        Log::setEcho(true);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->frame(frameStep);
        }
    }

    MemorySettingsStore store;
    NullAudio audio;
    std::unique_ptr<Engine> engine;
    SceneObject* obj = nullptr;
    Host* host = nullptr;
};

// The tween already moves in the first frame after its start: 10 / 60 after one frame, 5 after
// thirty, 10 after sixty. The last thirty frames show that a finished tween neither updates nor
// completes again.
TEST_F(TweenRoutineTest, ValueTweenStartMiddleEndAndOneCompletion) {
    std::vector<float> seen;
    TweenSpec s = TweenSpec::value(0.0F, 10.0F, 1.0F);
    s.onUpdate = [&seen](float v) { seen.push_back(v); };
    s.onComplete = [this] { ++host->completions; };
    host->startTween(s);
    frames(30);
    ASSERT_EQ(seen.size(), 30U);
    EXPECT_NEAR(seen.front(), 10.0F / 60.0F, 1e-4);
    EXPECT_NEAR(seen.back(), 5.0F, 1e-3);
    EXPECT_EQ(host->completions, 0);
    frames(30);
    EXPECT_FLOAT_EQ(seen.back(), 10.0F);
    EXPECT_EQ(host->completions, 1);
    frames(30);
    EXPECT_EQ(seen.size(), 60U);
    EXPECT_EQ(host->completions, 1);
}

// The delay takes 60 frames and the tween 30. Starting from the 2 found at the end of the delay, X
// stands at 1 after 15 frames; starting from the original 1, it would be 0.5 there.
TEST_F(TweenRoutineTest, DelayedScaleTweenStartsFromTheValueAtTheEndOfTheDelay) {
    TweenSpec s = TweenSpec::scaleX(obj, 0.0F, 0.5F);
    s.delay = 1.0F;
    s.onComplete = [this] { ++host->completions; };
    host->startTween(s);
    frames(30);
    obj->localScale.x = 2.0F; // changed during the delay: the tween runs from here
    frames(30);
    EXPECT_FLOAT_EQ(obj->localScale.x, 2.0F);
    frames(15);
    EXPECT_NEAR(obj->localScale.x, 1.0F, 1e-3);
    EXPECT_FLOAT_EQ(obj->localScale.y, 1.0F);
    frames(15);
    EXPECT_FLOAT_EQ(obj->localScale.x, 0.0F);
    EXPECT_EQ(host->completions, 1);
}

// Completion lands on the frame at which the duration has passed, however the float steps add up.
TEST_F(TweenRoutineTest, CompletionFrameMatchesTheDurationOnASixtyHertzClock) {
    for (const float d : {0.3F, 0.4F, 0.6F, 1.0F, 1.5F, 2.0F}) {
        long doneAt = -1;
        const long startFrame = engine->frameCount();
        TweenSpec s = TweenSpec::value(0.0F, 1.0F, d);
        s.onComplete = [&doneAt, this] { doneAt = engine->frameCount(); };
        host->startTween(s);
        // Outlasts the longest duration, 2 s or 120 frames, so each tween is over before the next
        // starts.
        frames(200);
        EXPECT_EQ(doneAt - startFrame, std::lround(d * 60.0F)) << "duration " << d;
    }
}

// The host that started the tween lives on, so it is the loss of the target that ends it.
TEST_F(TweenRoutineTest, TweenOfADestroyedObjectStopsSilently) {
    SceneObject& other = engine->scene().createObject("Other");
    TweenSpec s = TweenSpec::scaleX(&other, 0.0F, 1.0F);
    s.onComplete = [this] { ++host->completions; };
    host->startTween(s);
    frames(10);
    engine->scene().destroy(&other);
    frames(120);
    EXPECT_EQ(host->completions, 0);
    EXPECT_EQ(engine->scene().tweens().count(), 0U);
}

TEST_F(TweenRoutineTest, WaitsResumeAtTheRightFrameWhereverTheyAreStarted) {
    const long f0 = engine->frameCount();
    // Started between frames, as from a tap or an update.
    host->startRoutine(host->waitSeconds(0.5F));
    host->startRoutine(host->nextFrame());
    frames(1);
    // Entries follow the order of resuming, so nextFrame's comes first although it was started
    // second.
    ASSERT_EQ(host->resumedAt.size(), 1U);
    EXPECT_EQ(host->resumedAt[0] - f0, 1);
    frames(40);
    ASSERT_EQ(host->resumedAt.size(), 2U);
    EXPECT_EQ(host->resumedAt[1] - f0, 30);

    // Started from a tween's completion, inside the frame: counted from that frame.
    host->resumedAt.clear();
    long completedAt = 0;
    TweenSpec s = TweenSpec::value(0.0F, 1.0F, 0.2F);
    // The second of the two waits counts from the first one's resume, 24 + 24 = 48 frames after
    // the completion. A NextFrame begun here must not resume within the same frame.
    s.onComplete = [this, &completedAt] {
        completedAt = engine->frameCount();
        host->startRoutine(host->twoWaits());
        host->startRoutine(host->nextFrame());
    };
    host->startTween(s);
    frames(120);
    ASSERT_EQ(host->resumedAt.size(), 3U);
    EXPECT_EQ(host->resumedAt[0] - completedAt, 1);  // next frame
    EXPECT_EQ(host->resumedAt[1] - completedAt, 24); // 0.4 s
    EXPECT_EQ(host->resumedAt[2] - completedAt, 48); // 0.8 s
}

TEST_F(TweenRoutineTest, EndOfFrameResumesAfterDrawingAndWaitUntilAfterTheFlag) {
    // Gives the object something to draw; with an empty draw list the trace would read
    // after-empty.
    obj->image = std::make_unique<ImageSlot>();
    obj->image->solid = true;
    obj->size = Vec2{1, 1};
    host->startRoutine(host->endOfFrame());
    EXPECT_EQ(host->trace, (std::vector<std::string>{"before"}));
    frames(1);
    EXPECT_EQ(host->trace, (std::vector<std::string>{"before", "after-draw"}));

    host->startRoutine(host->untilFlag());
    frames(5);
    EXPECT_TRUE(host->resumedAt.empty());
    host->flag = true;
    const long set = engine->frameCount();
    frames(1);
    ASSERT_EQ(host->resumedAt.size(), 1U);
    EXPECT_EQ(host->resumedAt[0], set + 1);
}

// Infinity means that no frame is needed. A routine resumed after the drawing may have changed
// what is shown, so one more frame is due at once, and after it the engine is idle again.
TEST_F(TweenRoutineTest, WhatARoutineChangesAfterTheDrawingMakesTheNextFrameDue) {
    ASSERT_TRUE(std::isinf(engine->secondsUntilDue()));
    host->startRoutine(host->endOfFrame());
    frames(1); // resumed after this frame's drawing
    EXPECT_EQ(engine->secondsUntilDue(), 0.0);
    frames(1);
    EXPECT_TRUE(std::isinf(engine->secondsUntilDue()));

    // A flag raised outside the routine pass is seen by the next frame, which is therefore due.
    host->startRoutine(host->untilFlag());
    frames(1);
    EXPECT_TRUE(std::isinf(engine->secondsUntilDue()));
    host->flag = true;
    // No frame has run since the flag was raised, so the answer has to come from reading the flag
    // during this call.
    EXPECT_EQ(engine->secondsUntilDue(), 0.0);
    frames(1);
    EXPECT_EQ(host->resumedAt.size(), 1U);
    EXPECT_TRUE(std::isinf(engine->secondsUntilDue()));
}

TEST_F(TweenRoutineTest, RoutinesEndWithTheirObjectAndReleaseTheirLocals) {
    int live = 0;
    host->startRoutine(host->holdsGuard(&live));
    host->startRoutine(host->holdsGuard(&live));
    EXPECT_EQ(live, 2);
    // Takes effect within the call: both guards are gone without a frame being run.
    host->stopAllRoutines();
    EXPECT_EQ(live, 0);

    host->startRoutine(host->holdsGuard(&live));
    frames(10);
    engine->scene().destroy(obj);
    EXPECT_EQ(live, 1); // destruction waits for the end of the frame
    frames(1);
    EXPECT_EQ(live, 0);
    EXPECT_EQ(engine->scene().routines().count(), 0U);
    frames(120); // the wait would have ended here; under the sanitizers a resume would be a use after free
}

// The whole chain finishes inside startRoutine: depths 20000 down to 0 make 20001 completions. If
// each resume were nested in the one before, the stack would grow with the depth.
TEST_F(TweenRoutineTest, DeepChainOfChildRoutinesDoesNotGrowTheStack) {
    host->startRoutine(host->nested(20000));
    EXPECT_EQ(host->completions, 20001);
    EXPECT_EQ(engine->scene().routines().count(), 0U);
}

TEST_F(TweenRoutineTest, SuspendedAppAddsAtMostOneCappedStep) {
    host->startRoutine(host->waitSeconds(5.0F));
    const double before = engine->time();
    // Taken whole, a 30 s step would end the 5 s wait; only maxFrameStep is added, so the routine
    // is still waiting.
    engine->frame(30.0F);
    EXPECT_NEAR(engine->time() - before, Engine::maxFrameStep, 1e-6);
    EXPECT_TRUE(host->resumedAt.empty());
}

} // namespace
} // namespace qb
