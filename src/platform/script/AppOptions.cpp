// The table of command-line options, parsing them with their values, and the --help text.
#include "platform/script/AppOptions.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>

namespace qb {

namespace {

// Takes plain decimal digits only, because strtoull by itself would also accept leading spaces and
// a sign, turning "-1" into a huge number. Twenty characters is the length of the largest 64-bit
// value, 18446744073709551615. On failure out is left as it was.
bool parseUnsigned(const std::string& text, std::uint64_t& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 20) {
        return false;
    }
    // strtoull reports overflow through errno but does not clear it on success, so an old ERANGE
    // would refuse a good number. 99999999999999999999 passes the length test above and is caught
    // by this one.
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno == ERANGE || end == nullptr || *end != '\0') {
        return false;
    }
    out = v;
    return true;
}

// Splits at the first x: "720x1280" gives 720 and 1280, while "720x1280x2" leaves "1280x2", which
// fails the digit test. Each side must lie in 16 to 8192, which also makes the casts to int
// lossless. Both members are written only after every test has passed. Orientation is judged in
// parse(), not here.
bool parseScreen(AppOptions& o, const std::string& v) {
    const auto x = v.find('x');
    if (x == std::string::npos) {
        return false;
    }
    std::uint64_t w = 0;
    std::uint64_t h = 0;
    // A phone screen; anything beyond this is a typing error, not a device.
    constexpr std::uint64_t maxSide = 8192;
    if (!parseUnsigned(v.substr(0, x), w) || !parseUnsigned(v.substr(x + 1), h) || w < 16 || h < 16 ||
        w > maxSide || h > maxSide) {
        return false;
    }
    o.screenWidth = static_cast<int>(w);
    o.screenHeight = static_cast<int>(h);
    return true;
}

// Stores a path-like value; an empty one is a mistake.
bool setText(std::string& member, const std::string& v) {
    member = v;
    return !v.empty();
}

// Returns true so that a switch's apply function can return it directly; parse() relies on a
// switch not failing.
bool setSwitch(bool& member) {
    member = true;
    return true;
}

// One row serves both parse() and usage(). Whether value is null decides if parse() looks for a
// value at all, so it is more than help text.
struct OptionSpec {
    const char* name;  // without the leading dashes
    const char* value; // placeholder shown in the usage; null for a switch
    const char* help;
    // Stores the value; null keeps it in `extra`. Returns false for a bad value.
    bool (*apply)(AppOptions&, const std::string&);
};

// The order of the rows is the order in the help text. The lambdas must stay without captures, or
// they no longer convert to the plain function pointer in apply.
const OptionSpec optionTable[] = {
    {"help", nullptr, "show this help and exit",
     [](AppOptions& o, const std::string&) { return setSwitch(o.help); }},
    {"version", nullptr, "print the version and exit",
     [](AppOptions& o, const std::string&) { return setSwitch(o.version); }},
    {"screen", "WxH", "portrait device screen size in pixels to emulate (default 720x1280)", parseScreen},
    {"lang", "ja|en", "system language to report (default: from the locale)",
     [](AppOptions& o, const std::string& v) {
         // Stored before it is checked, so a refused "fr" stays in the member. parse() then
         // returns Error, and the options should not be used after that outcome.
         o.language = v;
         return v == "ja" || v == "en";
     }},
    {"platform", "android|iphone|other",
     "platform to emulate (default other); Escape is the back key, which quits on android only",
     [](AppOptions& o, const std::string& v) {
         if (v == "android") {
             o.platform = PlatformKind::Android;
         } else if (v == "iphone") {
             o.platform = PlatformKind::IPhone;
         } else if (v == "other") {
             o.platform = PlatformKind::Other;
         } else {
             return false;
         }
         return true;
     }},
    {"data-dir", "DIR", "folder for settings and the app's files (default ~/.local/share/quibbet)",
     [](AppOptions& o, const std::string& v) { return setText(o.dataDir, v); }},
    {"seed", "N", "seed of the random generator (default: random)",
     [](AppOptions& o, const std::string& v) {
         // hasSeed tells a given seed of 0 from no seed at all.
         o.hasSeed = parseUnsigned(v, o.seed);
         return o.hasSeed;
     }},
    {"headless", nullptr, "no window and no sound device (dummy drivers)",
     [](AppOptions& o, const std::string&) { return setSwitch(o.headless); }},
    {"script", "FILE", "run the steps of a script file, then exit (0: all passed, 1: one failed)",
     [](AppOptions& o, const std::string& v) { return setText(o.script, v); }},
    {"pace", "host|script",
     "how a --script steps the app: script draws every 1/60 s frame (default), host only the frames the "
     "window would draw, and its screenshots show the frame last drawn",
     [](AppOptions& o, const std::string& v) {
         // Assigned for both words, so a later "--pace script" undoes an earlier "--pace host".
         o.hostPacing = v == "host";
         return v == "host" || v == "script";
     }},
    {"config", "FILE", "JSON file of configuration values, merged over the built-in ones",
     [](AppOptions& o, const std::string& v) { return setText(o.configFile, v); }},
    {"publisher-url", "URL", "address of the publisher's information server",
     [](AppOptions& o, const std::string& v) {
         o.publisherUrl = v;
         // rfind with position 0 is a prefix test. It is case-sensitive and looks at nothing after
         // the scheme.
         return v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0;
     }},
    {"ads-fill", "always|never",
     "whether the desktop ad stand-ins fill (default: the configuration's, always)",
     [](AppOptions& o, const std::string& v) {
         o.adsFill = v;
         return v == "always" || v == "never";
     }},
    {"content", "DIR", "content folder (default: the source tree's, else the installed one)",
     [](AppOptions& o, const std::string& v) { return setText(o.contentDir, v); }},
};

// Names must match exactly; an abbreviation such as "--head" is not found. The result points into
// the static table and stays valid for the whole run; null means unknown.
const OptionSpec* findOption(const std::string& name) {
    const auto* it = std::find_if(std::begin(optionTable), std::end(optionTable),
                                  [&](const OptionSpec& s) { return name == s.name; });
    return it == std::end(optionTable) ? nullptr : it;
}

} // namespace

// Reads the arguments from left to right into out without resetting it first, so members not named
// keep their values and a repeated option ends with its last value. The first mistake stops the
// loop, leaving what was stored before it.
AppOptions::Outcome AppOptions::parse(const std::vector<std::string>& args, AppOptions& out,
                                      std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Refuses plain words, single-dash options and a bare "--", whose size is 2.
        if (arg.rfind("--", 0) != 0 || arg.size() == 2) {
            error = "unexpected argument \"" + arg + "\"";
            return Outcome::Error;
        }
        const auto eq = arg.find('=');
        // For "--screen=720x1280" eq is 8, so six characters from position 2 give "screen".
        // Without "=" the rest of the argument is the name.
        const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        const OptionSpec* spec = findOption(name);
        if (spec == nullptr) {
            error = "unknown option \"--" + name + "\"";
            return Outcome::Error;
        }
        std::string value;
        if (spec->value == nullptr) {
            if (eq != std::string::npos) {
                error = "--" + name + " takes no value";
                return Outcome::Error;
            }
        } else if (eq != std::string::npos) {
            // Only the first "=" separates: "--config=a=b" yields "a=b". "--config=" yields an
            // empty value, which setText refuses.
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, so "--script --headless" names a
            // script file "--headless". The increment keeps the loop from reading it again as an
            // option.
            value = args[++i];
        } else {
            error = "--" + name + " needs a value (" + spec->value + ")";
            return Outcome::Error;
        }
        if (spec->apply == nullptr) {
            out.extra[name] = value;
        } else if (!spec->apply(out, value)) {
            // spec->value must not be null here, as appending a null pointer to a string is
            // undefined. That holds because the switches' apply functions always return true.
            error = "bad value \"" + value + "\" for --" + name + " (expected " + spec->value + ")";
            return Outcome::Error;
        }
    }
    // Tested after the loop, so a bad option anywhere gives Error even beside --help. Help wins
    // over version, and both come before the orientation check: "--help --screen 1280x720" still
    // shows the help.
    if (out.help) {
        return Outcome::Help;
    }
    if (out.version) {
        return Outcome::Version;
    }
    // Judged on the final size, after any repeated --screen. Equal sides pass.
    if (out.screenWidth > out.screenHeight) {
        // The screens are laid out for a phone held upright; a landscape frame would crop them.
        error = "--screen " + std::to_string(out.screenWidth) + "x" + std::to_string(out.screenHeight) +
                " is landscape; the game is laid out for a portrait screen: give a width up to the height, "
                "e.g. 720x1280";
        return Outcome::Error;
    }
    return Outcome::Run;
}

std::string AppOptions::usage(const std::string& program, const std::vector<ScriptStep>& scriptSteps) {
    constexpr std::size_t column = 32;
    // A left side too wide for the column puts its help on the next line.
    const auto row = [](std::string left, const std::string& meaning) {
        // "  --help" is 8 characters and gets 24 spaces. "  --platform android|iphone|other" is
        // 33, so its help starts on a new line, indented by 32. A left side of exactly 32 wraps
        // too, since no gap would remain.
        left +=
            left.size() < column ? std::string(column - left.size(), ' ') : "\n" + std::string(column, ' ');
        return left + meaning + "\n";
    };
    std::string text = "Usage: " + program + " [options]\n\nOptions:\n";
    for (const auto& s : optionTable) {
        std::string left = std::string("  --") + s.name;
        if (s.value != nullptr) {
            left += std::string(" ") + s.value;
        }
        text += row(left, s.help);
    }
    // With the default empty list the whole section is left out, heading included.
    if (!scriptSteps.empty()) {
        text += "\nScript steps (one a line, \"#\" starts a comment; time is simulated in 1/60 s frames):\n";
        for (const auto& step : scriptSteps) {
            text += row("  " + step.usage(), step.help());
        }
    }
    text += "\nExit codes:\n";
    // The numbers come from the constants in AppOptions, so the help follows when one is changed;
    // the meanings are written out here and must be kept in step by hand.
    text += row("  " + std::to_string(exitPassed), "the game was closed, or every step of the script passed");
    text += row("  " + std::to_string(exitFailed), "a script step failed, or the game could not start here "
                                                   "(no usable display, SDL)");
    text += row("  " + std::to_string(exitBadInput), "bad input: an option, the configuration, the content "
                                                     "or the script file");
    return text;
}

} // namespace qb
