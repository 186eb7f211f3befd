/*
 * Plays a text script against the engine, one step per line. The whole text is first split and
 * validated into a list of lines, and only then is each line executed in order until one fails,
 * the app quits or the list ends. Steps that let time pass go through one frame function, which
 * advances simulated time by a fixed step and sleeps only when it has to keep pace with real time.
 * Checks and steps report by string: empty means success, otherwise it reads "what was wanted /
 * what was found", and the run puts the line number in front.
 */
#include "platform/ScriptRunner.h"

#include "platform/Engine.h"
#include "platform/HttpClient.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"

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

struct Arity {
    std::size_t min;
    std::size_t max;
};

// The wide upper bound of `expect-log` lets its text stand without quotes, because that step uses
// the rest of the line and not the separate arguments.
const std::map<std::string, Arity>& builtins() {
    static const std::map<std::string, Arity> table{
        {"wait", {1, 1}},
        {"wait-until-active", {2, 2}},
        {"tap", {1, 1}},
        {"tap-at", {2, 2}},
        {"back", {0, 0}},
        {"pause", {0, 0}},
        {"resume", {0, 0}},
        {"quit", {0, 0}},
        {"screenshot", {1, 1}},
        {"expect-active", {2, 2}},
        {"expect-setting", {3, 3}},
        {"expect-log", {1, 1000}},
    };
    return table;
}

// The whole text must be used up and the value finite, so "5s", "inf" and a number too large for a
// double are all refused.
bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != nullptr && *end == '\0' && std::isfinite(out);
}

// Accepts "12" and "-12" but not "-", "+5" or "1.0"; the size check is what refuses a lone minus
// sign.
bool isIntegerLiteral(const std::string& text) {
    const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    return text.size() > start && text.find_first_not_of("0123456789", start) == std::string::npos;
}

// Whatever is not one of the first three operators counts as ">", which relies on validation
// having limited the operator beforehand.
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
    return found > wanted;
}

std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) {
        return {};
    }
    const auto b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::string formatSeconds(double s) {
    std::ostringstream out;
    out << s;
    return out.str();
}

} // namespace

// The frame driver, the clock and the sleep are held as functions, so the pacing code does not
// depend on the real clock and a caller can replace it.
ScriptRunner::ScriptRunner(Engine& engine, std::string outputDir)
    : engine_(engine), outputDir_(std::move(outputDir)), driver_([this](float dt) { engine_.frame(dt); }),
      now_([] {
          using Clock = std::chrono::steady_clock;
          return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
      }),
      sleep_([](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }) {}

// A later command replaces an earlier one of the same name. It also wins over a built-in step,
// since both validation and execution look here first.
void ScriptRunner::addCommand(const std::string& name, Command command) {
    commands_[name] = std::move(command);
}

void ScriptRunner::setClock(std::function<double()> now, std::function<void(double)> sleep) {
    now_ = std::move(now);
    sleep_ = std::move(sleep);
}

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

// The text must hold at least one token, because the first one is taken unconditionally; the run
// skips blank lines before calling this. For `tap "Start Button"` the command is tap, and both the
// single argument and the rest are Start Button.
bool ScriptRunner::tokenize(const std::string& text, Line& line, std::string& error) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r') {
            ++i;
            continue;
        }
        std::string tok;
        // A quote groups words only at the start of a token; inside a bare word it is an ordinary
        // character.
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
    // The rest keeps the inner spacing that splitting into tokens loses, which matters when it is
    // searched for in the log.
    line.rest = trim(t.substr(std::min(t.size(), line.command.size())));
    if (line.rest.size() >= 2 && line.rest.front() == '"' && line.rest.back() == '"') {
        line.rest = line.rest.substr(1, line.rest.size() - 2);
    }
    return true;
}

// Registered commands pass without a check of their arguments, so they have to check these
// themselves when they run.
std::string ScriptRunner::validate(const Line& line) const {
    if (commands_.count(line.command) != 0) {
        return {};
    }
    const auto it = builtins().find(line.command);
    if (it == builtins().end()) {
        return "a known command / \"" + line.command + "\"";
    }
    // The count is checked before the arguments are read, so the indexing below stays in range.
    const std::size_t n = line.args.size();
    if (n < it->second.min || n > it->second.max) {
        return line.command + " with " + std::to_string(it->second.min) +
               (it->second.max != it->second.min ? " or more" : "") + " argument(s) / " + std::to_string(n);
    }
    double v = 0.0;
    if (line.command == "wait" && (!parseNumber(line.args[0], v) || v < 0.0)) {
        return "a number of seconds / \"" + line.args[0] + "\"";
    }
    if (line.command == "wait-until-active" && (!parseNumber(line.args[1], v) || v < 0.0)) {
        return "a number of seconds / \"" + line.args[1] + "\"";
    }
    if (line.command == "tap-at" && (!parseNumber(line.args[0], v) || !parseNumber(line.args[1], v))) {
        return "two reference-pixel coordinates / \"" + line.rest + "\"";
    }
    if (line.command == "expect-active" && line.args[1] != "true" && line.args[1] != "false") {
        return "true or false / \"" + line.args[1] + "\"";
    }
    if (line.command == "expect-setting") {
        const std::string& op = line.args[1];
        if (op != "=" && op != "!=" && op != "<" && op != ">") {
            return "an operator =, !=, < or > / \"" + op + "\"";
        }
    }
    return {};
}

ScriptRunner::Result ScriptRunner::runFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        return Result{false, "line 0: a readable script file / cannot open " + path, 0};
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
    // Every line is checked before the first step runs, so a typo fails at once and not minutes in.
    while (std::getline(in, raw)) {
        // Blank lines and comments are counted too, so that the reported number matches the script
        // file.
        ++number;
        const std::string t = trim(raw);
        if (t.empty() || t[0] == '#') {
            continue;
        }
        Line line;
        line.number = number;
        std::string error;
        if (!tokenize(t, line, error)) {
            return Result{false, "line " + std::to_string(number) + ": " + error, 0};
        }
        error = validate(line);
        if (!error.empty()) {
            return Result{false, "line " + std::to_string(number) + ": " + error, 0};
        }
        lines.push_back(std::move(line));
    }
    Result result;
    for (const Line& line : lines) {
        std::string error;
        // An earlier step may have ended the app, and a script that still has steps left then
        // counts as failed.
        if (engine_.quitRequested()) {
            error = line.command + " / the app had already quit";
        } else {
            error = execute(line);
        }
        if (!error.empty()) {
            result.ok = false;
            result.message = "line " + std::to_string(line.number) + ": " + error;
            return result;
        }
        ++result.steps;
        // An explicit quit ends the run as a success; the steps after it were validated but do not
        // run.
        if (line.command == "quit") {
            break;
        }
    }
    result.message = "all " + std::to_string(result.steps) + " steps passed";
    return result;
}

void ScriptRunner::frame() {
    // Simulated frames normally run as fast as they can. While a request is busy they keep to real
    // time, or a simulated wait could be over before the reply had time to arrive.
    const bool pace = realTime_ || (engine_.http() != nullptr && engine_.http()->busy());
    // Both anchors are taken when pacing begins, so frames simulated earlier at full speed don't
    // count as a lead to be slept off.
    if (pace && !pacing_) {
        paceReal_ = now_();
        paceSim_ = simTime_;
    }
    pacing_ = pace;
    simTime_ += frameStep;
    if (pacing_) {
        // With 0.5 s simulated and 0.3 s really passed since the anchors, this sleeps 0.2 s; when
        // simulation is behind, it doesn't sleep.
        const double ahead = (simTime_ - paceSim_) - (now_() - paceReal_);
        if (ahead > 0.0) {
            sleep_(ahead);
        }
    }
    // A paused app gets no frames, as on a phone; the first frame after resuming sees the whole gap
    // (the engine caps it).
    if (engine_.paused()) {
        // Ten paused frames make the next step eleven frame steps long, ten stored here and its
        // own.
        suspended_ += frameStep;
        return;
    }
    const float dt = frameStep + suspended_;
    suspended_ = 0.0F;
    driver_(dt);
}

void ScriptRunner::advance(double seconds) {
    // Rounds to the nearest whole frame, so a wait shorter than half a frame runs none.
    const long frames = std::lround(seconds / frameStep);
    for (long i = 0; i < frames && !engine_.quitRequested(); ++i) {
        frame();
    }
}

// The width alone sets the scale for both axes: on a screen twice the reference width, (10, 20)
// becomes (20, 40).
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
    // The tap aims at the centre of the collider when there is one, since that area may differ
    // from the drawn one.
    const PixelRect r = obj.collider ? scene.colliderRect(obj) : scene.screenRect(obj);
    engine_.tapAt(r.x + r.w * 0.5F, r.y + r.h * 0.5F);
    // One frame runs before the step ends, so the next step meets the game after the tap.
    frame();
    return {};
}

std::string ScriptRunner::waitUntilActive(const std::string& name, double seconds) {
    const long frames = std::lround(seconds / frameStep);
    // The check comes before the frame, so a wait of 0 s still looks once, and a wait of three
    // frames looks four times, the last time after the third frame.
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

std::string ScriptRunner::screenshot(const std::string& file) {
    // While paused, the frame function returns before driving the engine, so a requested capture
    // would have no frame to be taken from.
    if (engine_.paused()) {
        return "a drawn frame to capture / the app is paused";
    }
    fs::path path(file);
    if (path.is_relative()) {
        path = fs::path(outputDir_) / path;
    }
    // With an error code, a folder that can't be created doesn't throw out of the script run.
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
    }
    // The order matters: the request has to be in place before the frame that serves it, and the
    // outcome is read after that frame.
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
    // The way the wanted value is written picks the type to read and compare: 3 is an integer, 3.0
    // a float, and anything else, such as true, a string.
    if (isIntegerLiteral(wanted)) {
        const long long w = std::strtoll(wanted.c_str(), nullptr, 10);
        const long long found = store.getInt(key);
        return compare(found, op, w) ? std::string{} : expected + std::to_string(found);
    }
    if (wanted.find('.') != std::string::npos && parseNumber(wanted, number)) {
        const float found = store.getFloat(key);
        // The wanted number is narrowed to float first; a stored 0.1F would not equal the double
        // 0.1.
        return compare(found, op, static_cast<float>(number)) ? std::string{}
                                                              : expected + formatSeconds(found);
    }
    const std::string found = store.getString(key);
    return compare(found, op, wanted) ? std::string{} : expected + "\"" + found + "\"";
}

std::string ScriptRunner::execute(const Line& line) {
    const auto custom = commands_.find(line.command);
    if (custom != commands_.end()) {
        return custom->second(line.args);
    }
    const std::string& c = line.command;
    const auto& a = line.args;
    double x = 0.0;
    double y = 0.0;
    if (c == "wait") {
        // The result of parsing is ignored here and below, because validation has already shown
        // that these arguments are numbers.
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
    } else if (c == "pause") {
        // Pausing, resuming and quitting run no frame of their own, so no simulated time passes in
        // these steps.
        engine_.setPaused(true);
    } else if (c == "resume") {
        engine_.setPaused(false);
    } else if (c == "quit") {
        engine_.requestQuit();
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
