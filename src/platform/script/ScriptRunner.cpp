// The core script steps, checking every line before the first frame, and running each step.
#include "platform/script/ScriptRunner.h"

#include "platform/core/Engine.h"
#include "platform/core/HttpClient.h"
#include "platform/core/Scene.h"
#include "platform/services/SettingsStore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace qb {

namespace fs = std::filesystem;

namespace {

// Turns a script's text into lines, checks them all, then plays them against the engine one step
// at a time. run() tokenizes each line and checks it against its step's form and the pauses and
// quits before it, and only then passes the kept lines to execute(). Steps that let time pass go
// through frame(), which moves the simulated clock, sleeps when pacing applies and calls the frame
// driver. Errors travel back as text, empty meaning success, and run() adds the line number. Added
// steps must be registered before run(), since an unknown name fails the whole script.
bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != nullptr && *end == '\0' && std::isfinite(out);
}

// Digits with at most a leading minus: "-5" passes, while "-", "+5" and "1.0" do not.
// expectSetting() uses this to choose between an exact integer comparison and one in double.
bool isIntegerLiteral(const std::string& text) {
    const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    return text.size() > start && text.find_first_not_of("0123456789", start) == std::string::npos;
}

template <class T> bool compare(const T& found, const std::string& op, const T& wanted) {
    if (op == "=") {
        return found == wanted;
    }
    if (op == "!=") {
        return found != wanted;
    }
    if (op == "<") {
        return found < wanted;
    }
    // The form of expect-setting admits four operators, so what is left here is ">".
    return found > wanted;
}

// The carriage return counts as blank so that a script with CRLF line ends reads the same, as
// std::getline leaves it on the line.
std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) {
        return {};
    }
    const auto b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// A script's name of a keyboard key or controller button (the forms of the key and button steps).
Key keyNamed(const std::string& name) {
    if (name == "Left" || name == "DpadLeft") {
        return Key::Left;
    }
    if (name == "Right" || name == "DpadRight") {
        return Key::Right;
    }
    if (name == "Up" || name == "DpadUp") {
        return Key::Up;
    }
    if (name == "Down" || name == "DpadDown") {
        return Key::Down;
    }
    if (name == "Tab") {
        return Key::Next;
    }
    if (name == "Shift+Tab") {
        return Key::Previous;
    }
    if (name == "Escape" || name == "B") {
        return Key::Back;
    }
    // Return, Space and A all end here. The forms of key and button refuse other names before a
    // step runs, so a name added to those forms needs its own case above or it will act as a tap.
    return Key::Activate;
}

// Stream formatting keeps messages short: 0.5 reads "0.5", where std::to_string would give
// "0.500000".
std::string formatSeconds(double s) {
    std::ostringstream out;
    out << s;
    return out.str();
}

} // namespace

// The default driver captures this runner's address, so a copied or moved runner would still drive
// the old one. The clock is a steady one because frame() subtracts two readings of it, and a
// change of the system's time must not disturb the pace.
ScriptRunner::ScriptRunner(Engine& engine, std::string outputDir)
    : engine_(engine), outputDir_(std::move(outputDir)), driver_([this](float dt) { engine_.frame(dt); }),
      now_([] {
          using Clock = std::chrono::steady_clock;
          return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
      }),
      sleep_([](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }) {}

// Holds only names, forms and help; the work is in execute(), matched by name. An entry without a
// branch there would pass without doing anything. The "expect-" prefix has a meaning too: run()
// lets only such steps follow a quit.
const std::vector<ScriptStep>& ScriptRunner::coreSteps() {
    static const std::vector<ScriptStep> steps{
        {"wait", "SECONDS", "let simulated time pass"},
        {"wait-until-active", "NAME SECONDS",
         "wait until an object of that name is active, failing after SECONDS"},
        {"tap", "NAME", "tap the front-most active object of that name"},
        {"tap-at", "X Y", "tap a point given in a 640-pixel-wide frame"},
        {"back", "", "press the phone's back key"},
        {"key", "Left|Right|Up|Down|Tab|Shift+Tab|Return|Space|Escape",
         "press a key: arrows and Tab move the focus, Return and Space tap it, Escape is the back key"},
        {"button", "A|B|DpadLeft|DpadRight|DpadUp|DpadDown",
         "press a game controller's button: the pad moves the focus, A taps it, B is the back key"},
        {"expect-focused", "NAME", "the focus is on an object of that name (none: on nothing)"},
        {"expect-announced", "TEXT...", "something said for a screen reader since the start contains TEXT"},
        {"pause", "", "send the app to the background (it gets no frames until resume)"},
        {"resume", "", "bring the paused app back"},
        {"quit", "", "quit the app and run its quit calls"},
        {"expect-quit", "SECONDS", "the app has quit within SECONDS; its quit calls are run"},
        {"screenshot", "FILE", "write the next drawn frame to a PNG file"},
        {"expect-active", "NAME true|false", "whether an object of that name is active"},
        {"expect-setting", "KEY =|!=|<|> VALUE", "compare a stored setting, as the type it is stored as"},
        {"expect-log", "TEXT...", "a log line since the start contains TEXT"},
    };
    return steps;
}

void ScriptRunner::addCommand(const ScriptStep& step, Command command) {
    // findStep() looks through both added and core steps, so an added step can replace neither.
    // The one registered first stays.
    if (findStep(step.name()) != nullptr) {
        Log::error("Script step " + step.name() + " is already known; the second one is left out");
        return;
    }
    commands_.emplace(step.name(), Added{step, std::move(command)});
}

void ScriptRunner::addSteps(const std::vector<AddedStep>& steps) {
    for (const AddedStep& s : steps) {
        // make runs for every entry, even one whose name is then refused, and must not be null. It
        // receives this runner so that the command can call frame(), advance() or tapObject() on
        // it later.
        addCommand(s.step, s.make(*this));
    }
}

const ScriptStep* ScriptRunner::findStep(const std::string& name) const {
    const auto added = commands_.find(name);
    if (added != commands_.end()) {
        // The pointer leads into a map node, which stays in place when more steps are added.
        return &added->second.step;
    }
    const auto& core = coreSteps();
    const auto it =
        std::find_if(core.begin(), core.end(), [&](const ScriptStep& s) { return s.name() == name; });
    return it == core.end() ? nullptr : &*it;
}

// Set both before the first paced frame: frame() compares later readings with one it stored, so
// readings from two different clocks must not mix.
void ScriptRunner::setClock(std::function<double()> now, std::function<void(double)> sleep) {
    now_ = std::move(now);
    sleep_ = std::move(sleep);
}

// Appends, so several calls add up.
void ScriptRunner::addEarlierLog(const std::vector<std::string>& lines) {
    earlierLog_.insert(earlierLog_.end(), lines.begin(), lines.end());
}

bool ScriptRunner::logContains(const std::string& text) const {
    for (const auto& l : earlierLog_) {
        if (l.find(text) != std::string::npos) {
            return true;
        }
    }
    return log_.contains(text);
}

// Splits at blanks, except inside quotes that open a word: tap "Play Button" gives the command tap
// and one argument, Play Button. A quote in the middle of a word is an ordinary character, and
// there is no escape for a quote within quotes. The text must hold at least one word, which run()
// ensures by skipping blank lines.
bool ScriptRunner::tokenize(const std::string& text, Line& line, std::string& error) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r') {
            ++i;
            continue;
        }
        std::string tok;
        if (text[i] == '"') {
            const auto close = text.find('"', i + 1);
            if (close == std::string::npos) {
                error = "a closing quote / none";
                return false;
            }
            tok = text.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const auto end = text.find_first_of(" \t\r", i);
            tok = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
            i = end == std::string::npos ? text.size() : end;
        }
        tokens.push_back(std::move(tok));
    }
    line.command = tokens.front();
    line.args.assign(tokens.begin() + 1, tokens.end());
    const std::string t = trim(text);
    // rest is cut from the text instead of being joined from the arguments, so runs of blanks
    // inside it survive. expect-log and expect-announced search for it as it was written.
    line.rest = trim(t.substr(std::min(t.size(), line.command.size())));
    // One pair of outer quotes is dropped, so a quoted and an unquoted TEXT search for the same
    // words.
    if (line.rest.size() >= 2 && line.rest.front() == '"' && line.rest.back() == '"') {
        line.rest = line.rest.substr(1, line.rest.size() - 2);
    }
    return true;
}

ScriptRunner::Result ScriptRunner::runFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        return Result{false, "line 0: a readable script file / cannot open " + path, 0, true};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return run(ss.str());
}

ScriptRunner::Result ScriptRunner::run(const std::string& text) {
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    // The check follows the paused state on paper, starting from the engine's real one, so a
    // script may begin with resume if the app is already paused.
    bool paused = engine_.paused();
    int quitLine = 0;
    // Every line is checked before the first step runs, so a typo fails at once and not minutes in.
    while (std::getline(in, raw)) {
        ++number;
        const std::string t = trim(raw);
        if (t.empty() || t[0] == '#') {
            continue;
        }
        Line line;
        line.number = number;
        std::string error;
        if (!tokenize(t, line, error)) {
            return Result{false, "line " + std::to_string(number) + ": " + error, 0, true};
        }
        const ScriptStep* step = findStep(line.command);
        if (step == nullptr) {
            error = "a known step / \"" + line.command + "\"";
        } else {
            error = step->check(line.args);
        }
        const std::string& c = line.command;
        if (error.empty() && quitLine != 0 && c.rfind("expect-", 0) != 0) {
            error = "only expect- steps once the app has quit (line " + std::to_string(quitLine) + ") / " + c;
        } else if (error.empty() && c == "pause" && paused) {
            error = "a resume before the next pause / the app is paused already";
        } else if (error.empty() && c == "resume" && !paused) {
            error = "a pause before resume / the app is not paused";
        }
        if (!error.empty()) {
            return Result{false, "line " + std::to_string(number) + ": " + error, 0, true};
        }
        // Pause sets the state, resume clears it and other steps leave it alone. It is updated
        // only after the line has passed its checks.
        paused = c == "pause" || (paused && c != "resume");
        // The first quitting line is kept, so a later expect-quit does not change the line named
        // in messages.
        if ((c == "quit" || c == "expect-quit") && quitLine == 0) {
            quitLine = number;
        }
        lines.push_back(std::move(line));
    }
    Result result;
    int previous = 0;
    for (const Line& line : lines) {
        std::string error;
        // Catches an app that quit by itself during an earlier step, which the check of the text
        // cannot foresee. Once expect-quit has been met, quitMet_ lets the remaining expect- steps
        // through.
        if (engine_.quitRequested() && !quitMet_ && line.command != "expect-quit") {
            error = line.command + " / the app quit (after line " + std::to_string(previous) +
                    "; a step that quits is followed by expect-quit)";
        } else {
            error = execute(line);
        }
        if (!error.empty()) {
            result.ok = false;
            result.message = "line " + std::to_string(line.number) + ": " + error;
            return result;
        }
        ++result.steps;
        previous = line.number;
    }
    // The loop looks for a quit before a step, so one caused by the last step has to be caught
    // here.
    if (engine_.quitRequested() && !quitMet_) {
        return Result{
            false,
            "line " + std::to_string(previous) +
                ": the app running to the end of the script / it quit (check that with expect-quit)",
            result.steps};
    }
    result.message = "all " + std::to_string(result.steps) + " steps passed";
    return result;
}

void ScriptRunner::frame() {
    // A network reply takes real time. Without pacing, a wait of 10 simulated seconds could be
    // over in a moment, before the reply arrives.
    const bool pace = realTime_ || (engine_.http() != nullptr && engine_.http()->busy());
    if (pace && !pacing_) {
        // Kept from this frame on: it runs at once (a first frame waits for nothing), the next a step later.
        paceReal_ = now_();
        // One step ahead of the clock because simTime_ grows before the comparison: the first
        // paced frame gets 0 minus the time elapsed and does not sleep.
        paceSim_ = simTime_ + frameStep;
    }
    pacing_ = pace;
    simTime_ += frameStep;
    if (pacing_) {
        // How far simulated time leads real time since pacing began. If the second frame comes 5
        // ms after the first, the lead is 16.7 - 5 = 11.7 ms, and that is slept. Measuring from a
        // fixed start keeps small errors from adding up, and a late frame is made up for by
        // shorter sleeps after it.
        const double ahead = (simTime_ - paceSim_) - (now_() - paceReal_);
        if (ahead > 0.0) {
            sleep_(ahead);
        }
    }
    // A paused app gets no frames, as on a phone; the first frame after resuming sees the whole gap
    // (the engine caps it).
    if (engine_.paused()) {
        suspended_ += frameStep;
        return;
    }
    // Time spent paused is handed over once: after 120 skipped frames the next dt is about 2.017
    // s. It is then cleared, so the following frame is an ordinary one.
    const float dt = frameStep + suspended_;
    suspended_ = 0.0F;
    driver_(dt);
}

void ScriptRunner::advance(double seconds) {
    // Rounds to the nearest frame, as the float step is slightly above 1/60: 0.5 s divides to just
    // under 30 and truncating would lose a frame. A wait of 0.005 s rounds to no frame at all.
    const long frames = std::lround(seconds / frameStep);
    for (long i = 0; i < frames && !engine_.quitRequested(); ++i) {
        frame();
    }
}

// Both axes use the factor of the width, so shapes are not stretched: on a screen 1280 wide the
// factor is 2, and 100, 50 becomes 200, 100.
Vec2 ScriptRunner::referenceToDevice(float x, float y) const {
    const float k = static_cast<float>(engine_.scene().camera().screenWidth) / referenceWidth;
    return {x * k, y * k};
}

std::string ScriptRunner::tapObject(const std::string& name) {
    Scene& scene = engine_.scene();
    const SceneObject* obj = scene.findActive(name);
    if (obj == nullptr) {
        return "an active object named \"" + name + "\" / none";
    }
    return tapObject(*obj);
}

std::string ScriptRunner::tapObject(const SceneObject& obj) {
    Scene& scene = engine_.scene();
    const PixelRect r = obj.collider ? scene.colliderRect(obj) : scene.screenRect(obj);
    // The tap goes to a point and not to the object, so the engine's routing decides what receives
    // it. The frame after it lets the next step see the effect.
    engine_.tapAt(r.x + r.w * 0.5F, r.y + r.h * 0.5F);
    frame();
    return {};
}

std::string ScriptRunner::waitUntilActive(const std::string& name, double seconds) {
    const long frames = std::lround(seconds / frameStep);
    // Looks before each frame and once more after the last, so an object already active costs no
    // time and a limit of 0 seconds still gets one look.
    for (long i = 0;; ++i) {
        if (engine_.scene().findActive(name) != nullptr) {
            return {};
        }
        if (i >= frames || engine_.quitRequested()) {
            break;
        }
        frame();
    }
    return "\"" + name + "\" active within " + formatSeconds(seconds) + " s / " +
           (engine_.quitRequested() ? "the app quit" : "not active");
}

std::string ScriptRunner::expectQuit(double seconds) {
    const long frames = std::lround(seconds / frameStep);
    // With 0 seconds, as the quit step passes, no frame runs and only the request already made
    // counts.
    for (long i = 0; i < frames && !engine_.quitRequested(); ++i) {
        frame();
    }
    if (!engine_.quitRequested()) {
        return "the app quitting within " + formatSeconds(seconds) + " s / it is still running";
    }
    // The quit calls run now, as the host runs them on quitting, so later expect- steps see the clean-up.
    engine_.shutdown();
    // From here on run() no longer treats the quit as unexpected.
    quitMet_ = true;
    return {};
}

std::string ScriptRunner::screenshot(const std::string& file) {
    // frame() does not reach the driver while the app is paused, so the capture would never be
    // drawn.
    if (engine_.paused()) {
        return "a drawn frame to capture / the app is paused";
    }
    fs::path path(file);
    if (path.is_relative()) {
        path = fs::path(outputDir_) / path;
    }
    std::error_code ec;
    if (path.has_parent_path()) {
        // The error code keeps this from throwing. It is not looked at; the capture check after
        // the frame decides whether the step passes.
        fs::create_directories(path.parent_path(), ec);
    }
    // The request must come before frame(), as it is that frame which gets written.
    engine_.requestCapture(path.string());
    frame();
    if (!engine_.lastCaptureOk()) {
        return "a screenshot written to " + path.string() + " / the capture failed";
    }
    return {};
}

std::string ScriptRunner::expectSetting(const std::vector<std::string>& args) const {
    const std::string& key = args[0];
    const std::string& op = args[1];
    const std::string& wanted = args[2];
    const SettingsStore& store = engine_.settings();
    const std::string expected = key + " " + op + " " + wanted + " / ";
    double number = 0.0;
    const bool numeric = parseNumber(wanted, number);
    // The store reads a key of another type as that type's zero, so the value that is not zero tells the
    // type it is stored as; the literal is compared as that type (9999 against a float is 9999.0).
    const std::int32_t asInt = store.getInt(key);
    const float asFloat = store.getFloat(key);
    const std::string asText = store.getString(key);
    if (asInt != 0 || std::fpclassify(asFloat) != FP_ZERO) {
        const std::string type = asInt != 0 ? "an int" : "a float";
        if (!numeric) {
            return expected + key + " holds " + type + ", and \"" + wanted + "\" is no number";
        }
        bool ok = false;
        if (asInt == 0) {
            // Narrowing the literal makes equality work: a stored 0.1 is a float and would differ
            // from 0.1 read as a double.
            ok = compare(asFloat, op, static_cast<float>(number));
        } else if (isIntegerLiteral(wanted)) {
            // Compared in 64 bits, so a literal too large for a stored int is not cut down to fit.
            // A literal such as 2.5 or 1e1 takes the double comparison below.
            ok = compare(static_cast<long long>(asInt), op, std::strtoll(wanted.c_str(), nullptr, 10));
        } else {
            ok = compare(static_cast<double>(asInt), op, number);
        }
        const std::string found = asInt != 0 ? std::to_string(asInt) : formatSeconds(asFloat);
        return ok ? std::string{} : expected + found + " (" + type + ")";
    }
    if (!asText.empty()) {
        // Text is ordered character by character, even when both sides look like numbers: "10" is
        // less than "9".
        return compare(asText, op, wanted) ? std::string{} : expected + "\"" + asText + "\" (text)";
    }
    // Absent, or holding its type's zero: 0, 0.0 and "" cannot be told apart.
    const bool ok = numeric ? compare(0.0, op, number) : compare(std::string(), op, wanted);
    return ok ? std::string{}
              : expected + (store.hasKey(key) ? "0 or empty" : "absent (reads as 0 or empty)");
}

std::string ScriptRunner::execute(const Line& line) {
    // Added steps get only the split arguments, not the line's rest.
    const auto added = commands_.find(line.command);
    if (added != commands_.end()) {
        return added->second.command(line.args);
    }
    const std::string& c = line.command;
    const auto& a = line.args;
    double x = 0.0;
    double y = 0.0;
    if (c == "wait") {
        // The result of parseNumber() is ignored here and below because run() has already checked
        // the argument against the step's form.
        parseNumber(a[0], x);
        advance(x);
    } else if (c == "wait-until-active") {
        parseNumber(a[1], x);
        return waitUntilActive(a[0], x);
    } else if (c == "tap") {
        return tapObject(a[0]);
    } else if (c == "tap-at") {
        parseNumber(a[0], x);
        parseNumber(a[1], y);
        const Vec2 p = referenceToDevice(static_cast<float>(x), static_cast<float>(y));
        engine_.tapAt(p.x, p.y);
        frame();
    } else if (c == "back") {
        engine_.pressBack();
        frame();
    } else if (c == "key" || c == "button") {
        engine_.keyDown(keyNamed(a[0]));
        frame();
    } else if (c == "expect-focused") {
        const SceneObject* focused = engine_.navigator().focused();
        const std::string found = focused != nullptr ? focused->name : "none";
        if (found != a[0]) {
            return "the focus on " + a[0] + " / on " + found;
        }
    } else if (c == "expect-announced") {
        const auto& said = engine_.announcer().said();
        if (std::none_of(said.begin(), said.end(),
                         [&](const std::string& t) { return t.find(line.rest) != std::string::npos; })) {
            return "something said containing \"" + line.rest + "\" / " +
                   (said.empty() ? std::string("nothing said") : "last \"" + said.back() + "\"");
        }
    } else if (c == "pause") {
        engine_.setPaused(true);
    } else if (c == "resume") {
        // The check in run() follows only the script's own pause and resume lines; the engine's
        // state may have changed by other means since.
        if (!engine_.paused()) {
            return "a paused app to resume / it is not paused";
        }
        engine_.setPaused(false);
    } else if (c == "quit") {
        engine_.requestQuit();
        return expectQuit(0.0);
    } else if (c == "expect-quit") {
        parseNumber(a[0], x);
        return expectQuit(x);
    } else if (c == "screenshot") {
        return screenshot(a[0]);
    } else if (c == "expect-active") {
        const bool want = a[1] == "true";
        const bool found = engine_.scene().findActive(a[0]) != nullptr;
        if (want != found) {
            return "\"" + a[0] + "\" " + (want ? "active" : "not active") + " / " +
                   (found ? "active" : "not active");
        }
    } else if (c == "expect-setting") {
        return expectSetting(a);
    } else if (c == "expect-log") {
        if (!logContains(line.rest)) {
            return "a log line containing \"" + line.rest + "\" / none";
        }
    }
    return {};
}

} // namespace qb
