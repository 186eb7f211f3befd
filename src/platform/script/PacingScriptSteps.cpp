// How the pacing steps count the frames drawn over a wait and compare the last picture drawn.
#include "platform/script/PacingScriptSteps.h"

#include "platform/core/Engine.h"
#include "platform/core/Picture.h"
#include "platform/core/Renderer.h"

#include <cstdlib>
#include <sstream>
#include <string>

namespace qb {

namespace {

// A picture may differ from another in this share of its pixels and still count as the same screen
// (edges of scaled pictures, the text cache's rounding).
constexpr double sameScreenShare = 0.005;

std::string percent(double share) {
    std::ostringstream out;
    out.precision(3);
    out << share * 100.0 << " %";
    return out.str();
}

// The picture of the last drawn frame; "" or what went wrong.
std::string shownPicture(Engine& engine, Picture& shown) {
    Renderer* renderer = engine.renderer();
    if (renderer == nullptr || !renderer->drawPicture(engine.lastDrawList(), shown)) {
        return "a renderer that keeps pixels / none";
    }
    return {};
}

ScriptRunner::Command expectFramesAtMost(ScriptRunner& runner) {
    return [&runner](const std::vector<std::string>& args) -> std::string {
        const long most = std::strtol(args[0].c_str(), nullptr, 10);
        const double seconds = std::strtod(args[1].c_str(), nullptr);
        const long before = runner.engine().framesDrawn();
        runner.advance(seconds);
        const long drawn = runner.engine().framesDrawn() - before;
        if (drawn > most) {
            return "at most " + args[0] + " frames drawn in " + args[1] + " s / " + std::to_string(drawn);
        }
        return {};
    };
}

ScriptRunner::Command expectScreenFresh(ScriptRunner& runner) {
    return [&runner](const std::vector<std::string>&) -> std::string {
        Engine& engine = runner.engine();
        Renderer* renderer = engine.renderer();
        Picture fresh;
        if (renderer == nullptr || !renderer->drawPicture(engine.currentDrawList(), fresh)) {
            return "a renderer that keeps pixels / none";
        }
        // The shown frame is drawn last, so a window that repaints now still shows what it showed.
        Picture shown;
        if (std::string error = shownPicture(engine, shown); !error.empty()) {
            return error;
        }
        const double share = shown.differenceFrom(fresh);
        if (share > sameScreenShare) {
            return "the shown frame as the scene stands now / " + percent(share) + " of its pixels differ";
        }
        return {};
    };
}

ScriptRunner::Command expectScreenLike(ScriptRunner& runner) {
    return [&runner](const std::vector<std::string>& args) -> std::string {
        Engine& engine = runner.engine();
        Picture wanted;
        if (engine.renderer() == nullptr || !engine.renderer()->readPicture(args[0], wanted)) {
            return "a readable picture " + args[0] + " / none";
        }
        Picture shown;
        if (std::string error = shownPicture(engine, shown); !error.empty()) {
            return error;
        }
        const double share = shown.differenceFrom(wanted);
        if (share > sameScreenShare) {
            return "the shown frame like " + args[0] + " / " + percent(share) + " of its pixels differ";
        }
        return {};
    };
}

} // namespace

const std::vector<ScriptRunner::AddedStep>& pacingScriptSteps() {
    static const std::vector<ScriptRunner::AddedStep> steps{
        {{"expect-frames-at-most", "N SECONDS", "let SECONDS pass; at most N frames are drawn meanwhile"},
         expectFramesAtMost},
        {{"expect-screen-fresh", "", "the frame last drawn shows the scene as it stands (nothing stale)"},
         expectScreenFresh},
        {{"expect-screen-like", "FILE", "the frame last drawn looks like the picture FILE (a screenshot)"},
         expectScreenLike},
    };
    return steps;
}

} // namespace qb
