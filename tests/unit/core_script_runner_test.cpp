// The script runner: forms checked before the first frame, settings compared as their stored type, and an
// app's quit met by expect-quit.
#include "app/GameScriptCommands.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NullAudio.h"
#include "platform/script/AppOptions.h"
#include "platform/script/ScriptRunner.h"
#include "platform/standins/MemorySettingsStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qb {
namespace {

// Asks the app to quit after `after` seconds of frames, and notes its quit call.
class Quitter final : public Component {
  public:
    void update(float dt) override {
        elapsed += dt;
        if (elapsed >= after) {
            engine().requestQuit();
        }
    }
    void onQuit() override { quitCalled = true; }
    [[nodiscard]] const char* typeName() const override { return "Quitter"; }

    float after = 1e9F;
    float elapsed = 0.0F;
    bool quitCalled = false;
};

class ScriptRunnerTest : public ::testing::Test {
  protected:
    // The engine gets bare pointers to the fixture's store and audio, and the runner is built on
    // the engine, so each has to outlive the one that uses it.
    void SetUp() override {
        Log::setEcho(false);
        EngineServices s;
        s.settings = &store;
        s.audio = &audio;
        engine = std::make_unique<Engine>(s, 1);
        engine->setScreenSize(720, 1280);
        runner = std::make_unique<ScriptRunner>(*engine, ::testing::TempDir());
    }
    // The runner goes before the engine it was built on. Both end up null, so SetUp can build a
    // new pair in the middle of a test.
    void TearDown() override {
        runner.reset();
        engine.reset();
        Log::setEcho(true);
    }
    // A new engine and runner, for a table case that must not see the last one's quit.
    void fresh() {
        // Store and audio are kept, so settings written earlier would still be there. References
        // handed out by quitAfter die with the old engine.
        TearDown();
        SetUp();
    }
    // The object belongs to the scene, so the returned reference is good only until the engine is
    // replaced. The delay is set before activation, so no update runs with the huge default.
    Quitter& quitAfter(float seconds) {
        SceneObject& obj = engine->scene().createObject("Quitter");
        Quitter& q = obj.addComponent(std::make_unique<Quitter>());
        q.after = seconds;
        engine->scene().activate(obj);
        return q;
    }

    MemorySettingsStore store;
    NullAudio audio;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<ScriptRunner> runner;
};

// The literal is not cut down to the stored type first: int 1 passes k < 1.5, where a literal
// truncated to 1 would give 1 < 1 and fail. A word compared with a float is an error of its own,
// and an absent key passes k = 0 but fails k = 1.
TEST_F(ScriptRunnerTest, ExpectSettingComparesTheLiteralAsTheStoredType) {
    struct Case {
        std::function<void(SettingsStore&)> store;
        std::string line;
        std::string failure; // empty: the step passes
    };
    const std::vector<Case> cases{
        {[](SettingsStore& s) { s.setFloat("k", 9999.0F); }, "k = 9999", ""},
        {[](SettingsStore& s) { s.setFloat("k", 9999.0F); }, "k = 9999.0", ""},
        {[](SettingsStore& s) { s.setFloat("k", 10.6333F); }, "k > 10.633", ""},
        {[](SettingsStore& s) { s.setFloat("k", 9999.0F); }, "k = 9998", "k = 9998 / 9999 (a float)"},
        {[](SettingsStore& s) { s.setFloat("k", 2.5F); }, "k = yes",
         "k holds a float, and \"yes\" is no number"},
        {[](SettingsStore& s) { s.setInt("k", 1); }, "k = 1", ""},
        {[](SettingsStore& s) { s.setInt("k", 1); }, "k < 1.5", ""},
        {[](SettingsStore& s) { s.setInt("k", 1); }, "k != 1", "k != 1 / 1 (an int)"},
        {[](SettingsStore& s) { s.setString("k", "12"); }, "k = 12", ""},
        {[](SettingsStore& s) { s.setString("k", "abc"); }, "k != \"\"", ""},
        {[](SettingsStore& s) { s.setString("k", "abc"); }, "k = abd", "k = abd / \"abc\" (text)"},
        {[](SettingsStore&) {}, "k = 0", ""},
        {[](SettingsStore&) {}, "k = 1", "k = 1 / absent (reads as 0 or empty)"},
    };
    for (const Case& c : cases) {
        // The last two cases rely on k being absent, and the others on no value of another type
        // being left behind.
        store.clear();
        c.store(store);
        const ScriptRunner::Result r = runner->run("expect-setting " + c.line);
        // An empty failure text stands for success, so this line also catches a step that passes
        // when it should fail.
        EXPECT_EQ(r.ok, c.failure.empty()) << c.line << ": " << r.message;
        if (!c.failure.empty()) {
            EXPECT_NE(r.message.find(c.failure), std::string::npos) << c.line << ": " << r.message;
        }
    }
}

TEST_F(ScriptRunnerTest, EveryLineIsCheckedAgainstItsStepsFormBeforeTheFirstFrame) {
    runner->addSteps(gameScriptSteps());
    std::vector<std::vector<std::string>> calls;
    // The form asks for one or more words and then a whole number, so note 3 lacks a word and is
    // refused, while note a b 3 hands over all three arguments as text. Returning an empty string
    // counts as success.
    runner->addCommand({"note", "WORD... N", "records its arguments"},
                       [&](const std::vector<std::string>& a) {
                           calls.push_back(a);
                           return std::string();
                       });
    struct Case {
        std::string script;
        std::string message; // empty: the script passes
    };
    const std::vector<Case> cases{
        {"wait 1\ntap-pair now", "line 2: tap-pair / 1 argument"},
        {"wait 1\nexpect-shown Obj maybe", "line 2: one of true|false / \"maybe\""},
        {"wait 1\nexpect-log-count some text", "line 2: a whole number for N / \"text\""},
        {"wait 1\nad-clock -1", "line 2: a number of hours / \"-1\""},
        {"wait 1\nexpect-setting k ~ 1", "line 2: one of =|!=|<|> / \"~\""},
        {"wait 1\ntap-pairs", "line 2: a known step / \"tap-pairs\""},
        {"wait 1\n\n# a comment\nresume", "line 4: a pause before resume / the app is not paused"},
        {"pause\nwait 1\npause", "line 3: a resume before the next pause / the app is paused already"},
        {"quit\nexpect-log x\nwait 1", "line 3: only expect- steps once the app has quit (line 1) / wait"},
        {"note 3", "line 1: note WORD... N / 1 argument"},
        {"note a b 3\npause\nresume", ""},
    };
    for (const Case& c : cases) {
        const ScriptRunner::Result r = runner->run(c.script);
        if (c.message.empty()) {
            EXPECT_TRUE(r.ok) << c.script << ": " << r.message;
        } else {
            EXPECT_FALSE(r.ok) << c.script;
            EXPECT_EQ(r.message, c.message) << c.script;
            EXPECT_EQ(r.steps, 0) << c.script;
        }
    }
    // Only the passing script ran: no frame was drawn for a script that failed its check.
    EXPECT_EQ(calls, (std::vector<std::vector<std::string>>{{"a", "b", "3"}}));
}

// The Quitter asks at 0.5 s. In the first case 0.2 s are waited, so the quit comes about 0.3 s
// into expect-quit's 1 s, and the log step after it still runs. A wait of 1 s runs into the quit,
// which is reported at the next step or, with none left, at the end of the script.
TEST_F(ScriptRunnerTest, AQuitMustBeMetByExpectQuitWhichRunsTheQuitCalls) {
    struct Case {
        std::string script;
        std::string message;
    };
    const std::vector<Case> cases{
        {"wait 0.2\nexpect-quit 1\nexpect-log nothing-like-this",
         "line 3: a log line containing \"nothing-like-this\" / none"},
        {"expect-quit 0.2", "line 1: the app quitting within 0.2 s / it is still running"},
        {"wait 1\nwait 1",
         "line 2: wait / the app quit (after line 1; a step that quits is followed by expect-quit)"},
        {"wait 1",
         "line 1: the app running to the end of the script / it quit (check that with expect-quit)"},
    };
    for (const Case& c : cases) {
        fresh();
        Quitter& q = quitAfter(0.5F);
        const ScriptRunner::Result r = runner->run(c.script);
        EXPECT_EQ(r.message, c.message) << c.script;
        // Only expect-quit runs the quit calls; the host runs them for the others.
        EXPECT_EQ(q.quitCalled, c.script.find("expect-quit 1") != std::string::npos) << c.script;
    }
    fresh();
    const Quitter& q = quitAfter(0.5F);
    // Leaves 0.1 s over the Quitter's delay. As nothing follows, it also shows that a script may
    // end on a quit that was expected.
    EXPECT_TRUE(runner->run("expect-quit 0.6").ok);
    EXPECT_TRUE(q.quitCalled);
}

// Time is only a variable here: the wait function adds to it and the frames leave it alone, so
// each gap between frames comes from the runner's own waiting and the test never sleeps.
TEST_F(ScriptRunnerTest, RealTimeFramesKeepTheClockFromTheFirstWhichWaitsForNothing) {
    double clock = 100.0;
    runner->setClock([&] { return clock; }, [&](double s) { clock += s; });
    runner->setRealTime(true);
    std::vector<double> at;
    runner->setFrameDriver([&](float dt) {
        at.push_back(clock);
        engine->frame(dt);
    });
    ASSERT_TRUE(runner->run("wait 0.1").ok);
    ASSERT_GE(at.size(), 3U);
    EXPECT_DOUBLE_EQ(at[0], 100.0);
    for (std::size_t i = 1; i < at.size(); ++i) {
        EXPECT_NEAR(at[i] - at[i - 1], ScriptRunner::frameStep, 1e-4) << "frame " << i;
    }
}

TEST_F(ScriptRunnerTest, HelpListsTheGamesSteps) {
    const std::string help = AppOptions::usage("quibbet", allScriptSteps());
    // The line break and two spaces before the usage mean that a step needs a line of its own in
    // the help, not a mention in another's text.
    for (const auto& added : gameScriptSteps()) {
        EXPECT_NE(help.find("\n  " + added.step.usage()), std::string::npos) << added.step.name();
    }
    EXPECT_NE(help.find("\n  expect-quit SECONDS "), std::string::npos);
}

} // namespace
} // namespace qb
