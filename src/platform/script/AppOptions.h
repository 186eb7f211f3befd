// The executable's command line: every option a run of the game accepts.
#pragma once

#include "platform/core/Platform.h"
#include "platform/script/ScriptStep.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qb {

// The executable's command line. Every option is registered in one table (AppOptions.cpp); an option
// without a member of its own lands in `extra` under its name without the dashes.
struct AppOptions {
    enum class Outcome { Run, Help, Version, Error };

    // The executable's exit codes, as --help lists them.
    static constexpr int exitPassed = 0;
    static constexpr int exitFailed = 1;   // a script step failed, or the game could not start here
    static constexpr int exitBadInput = 2; // an option, the configuration, the content or the script file

    int screenWidth = 720;
    int screenHeight = 1280;
    std::string language; // "ja" or "en"; empty: from the system locale
    PlatformKind platform = PlatformKind::Other;
    std::string dataDir; // empty: the user's data folder
    bool hasSeed = false;
    std::uint64_t seed = 0;
    bool headless = false;
    // A script steps the app as the window does: a frame only when something is due (--pace host).
    bool hostPacing = false;
    std::string script;
    std::string configFile;
    std::string publisherUrl;
    std::string adsFill; // "always" or "never"; empty: as the configuration says
    std::string contentDir;
    bool help = false;
    bool version = false;
    std::map<std::string, std::string> extra;

    // Accepts "--name value" and "--name=value". On Error, `error` says what was wrong.
    static Outcome parse(const std::vector<std::string>& args, AppOptions& out, std::string& error);
    // The options, then the steps a --script file may use when `scriptSteps` holds them.
    static std::string usage(const std::string& program, const std::vector<ScriptStep>& scriptSteps = {});
};

} // namespace qb
