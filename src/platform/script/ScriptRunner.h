// The runner of test scripts, which steps the engine line by line on a simulated clock.
#pragma once

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/script/ScriptStep.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qb {

class Engine;
class SceneObject;

// Runs a test script against the engine on a simulated clock of 1/60 s frames, one step per line; the
// steps are those of coreSteps() and the ones a game adds. "#" starts a comment line. A failure reads
// "line N: <what was expected> / <what was found>". Every line is checked against its step's form before
// the first frame. Input steps (tap, tap-at, back, key, button) run one frame afterwards so the next step
// sees their effect. An app that quits must be met by expect-quit, which runs the quit calls; only expect-
// steps, which read what the app left, may follow it.
class ScriptRunner {
  public:
    // Returns "" on success, else "<what was expected> / <what was found>".
    using Command = std::function<std::string(const std::vector<std::string>& args)>;
    // A step a game adds: its form, and how to make its command for a runner.
    struct AddedStep {
        ScriptStep step;
        Command (*make)(ScriptRunner& runner) = nullptr;
    };
    static constexpr float frameStep = 1.0F / 60.0F;
    // Width of the frame that `tap-at` coordinates are given in.
    static constexpr float referenceWidth = 640.0F;

    struct Result {
        bool ok = true;
        std::string message;
        int steps = 0;
        // The script itself is at fault (unreadable, or a line of the wrong form): no step ran.
        bool badScript = false;
    };

    // Screenshots land under `outputDir` unless their name is absolute.
    ScriptRunner(Engine& engine, std::string outputDir);

    // The steps every script may use.
    static const std::vector<ScriptStep>& coreSteps();
    // Adds a step; a name already known is refused with an error line in the log.
    void addCommand(const ScriptStep& step, Command command);
    void addSteps(const std::vector<AddedStep>& steps);
    Engine& engine() { return engine_; }
    // Runs one frame of `dt` seconds; by default engine.frame(). A windowed host also pumps its events.
    void setFrameDriver(std::function<void(float)> driver) { driver_ = std::move(driver); }
    // Keeps the simulated clock at real-time pace on every frame (a visible window), not only while a
    // network request is outstanding.
    void setRealTime(bool realTime) { realTime_ = realTime; }
    // Replaces the wall clock (seconds) and the sleep, for tests.
    void setClock(std::function<double()> now, std::function<void(double)> sleep);
    // Log lines written before the runner existed (start-up), so expect-log sees them too.
    void addEarlierLog(const std::vector<std::string>& lines);

    Result runFile(const std::string& path);
    Result run(const std::string& text);

    // For commands: advance the simulated clock by whole frames, stopping early when the app quits.
    void advance(double seconds);
    void frame();
    [[nodiscard]] double simulatedTime() const { return simTime_; }
    [[nodiscard]] Vec2 referenceToDevice(float x, float y) const;
    // Taps the centre of the front-most active object's collider; returns an error text or "".
    std::string tapObject(const std::string& name);
    // Taps the centre of this object (its collider when it has one) through the normal tap routing.
    std::string tapObject(const SceneObject& obj);
    [[nodiscard]] bool logContains(const std::string& text) const;

  private:
    struct Line {
        int number = 0;
        std::string command;
        std::vector<std::string> args;
        std::string rest; // everything after the command, trimmed
    };
    struct Added {
        ScriptStep step;
        Command command;
    };
    static bool tokenize(const std::string& text, Line& line, std::string& error);
    [[nodiscard]] const ScriptStep* findStep(const std::string& name) const;
    std::string execute(const Line& line);
    [[nodiscard]] std::string expectSetting(const std::vector<std::string>& args) const;
    std::string expectQuit(double seconds);
    std::string screenshot(const std::string& file);
    std::string waitUntilActive(const std::string& name, double seconds);

    Engine& engine_;
    std::string outputDir_;
    std::map<std::string, Added> commands_;
    std::function<void(float)> driver_;
    std::function<double()> now_;
    std::function<void(double)> sleep_;
    LogCapture log_;
    std::vector<std::string> earlierLog_;
    bool realTime_ = false;
    bool pacing_ = false;
    double paceReal_ = 0.0;
    double paceSim_ = 0.0;
    double simTime_ = 0.0;
    float suspended_ = 0.0F;
    // The script has met the app's quit (quit or expect-quit) and its quit calls have run.
    bool quitMet_ = false;
};

} // namespace qb
