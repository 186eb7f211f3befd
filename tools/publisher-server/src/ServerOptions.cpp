/*
 * Reads the command line into the option fields and supplies the usage text. parse() returns an
 * empty string on success and otherwise a message about the first problem it meets. Fields are set
 * as the arguments are read, so those before a bad argument have already changed. Since a help
 * request also returns an empty string, the caller has to look at the help flag as well.
 */
#include "ServerOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace {

// The whole text must be a number from 0 to 65535. "80x" fails because parsing stops before the
// end, "-1" fails the range check, and an empty or overflowing text sets the error code. On
// failure port keeps its value.
bool parsePort(const std::string& text, int& port) {
    int value = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 65535) {
        return false;
    }
    port = value;
    return true;
}

// The real server answers with the caller's country code; other lengths are allowed so that a client's
// fallback for odd answers can be exercised.
bool validCountry(const std::string& text) {
    // An empty text passes too, as all_of holds for no characters. The cast is needed because
    // isalpha is undefined for negative char values.
    return text.size() <= 3 && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isalpha(static_cast<unsigned char>(c)) != 0;
           });
}

// Accepts groups of digits parted by single dots, such as "1.20.3"; "1..2", ".5" and "2." are
// refused. The empty text is ruled out first because front() and back() need a character.
bool validVersion(const std::string& text) {
    if (text.empty() || text.front() == '.' || text.back() == '.') {
        return false;
    }
    char previous = 0;
    for (char c : text) {
        if (c == '.' && previous == '.') {
            return false;
        }
        if (c != '.' && std::isdigit(static_cast<unsigned char>(c)) == 0) {
            return false;
        }
        previous = c;
    }
    return true;
}

} // namespace

std::string ServerOptions::parse(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool havePort = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        // Splits at the first '=' only, so "--data=a=b" gives the value "a=b".
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        if (name == "--help" || name == "-h") {
            // Reading goes on after a help request, so a bad argument further along is still
            // reported.
            help = true;
            continue;
        }
        const bool takesValue = name == "--port" || name == "--scenario" || name == "--data" ||
                                name == "--web" || name == "--country" || name == "--server-version";
        // Tested before the value is fetched, so an unknown option at the end is called unknown
        // and not short of a value.
        if (!takesValue) {
            return "unknown option: " + name;
        }
        // The flag tells "--country=", a given but empty value, from "--country", which takes the
        // next argument whatever it looks like. "--scenario --help" therefore sets the scenario to
        // "--help".
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                return "missing value for " + name;
            }
            value = args[++i];
        }
        if (name == "--port") {
            if (!parsePort(value, port)) {
                return "bad port: " + value;
            }
            havePort = true;
        } else if (name == "--scenario") {
            if (value.empty()) {
                return "empty scenario name";
            }
            scenario = value;
        } else if (name == "--data") {
            dataDir = value;
        } else if (name == "--web") {
            webDir = value;
        } else if (name == "--country") {
            if (!validCountry(value)) {
                return "bad country code: " + value;
            }
            country = value;
        } else {
            // Only --server-version is left here. An option added to takesValue needs its own
            // branch above, or its value would be taken as a version.
            if (!validVersion(value)) {
                return "bad version: " + value;
            }
            serverVersion = value;
        }
    }
    // Help lifts the demand for the two required options below.
    if (help) {
        return {};
    }
    // A separate flag is needed because 0 is a valid port, meaning any free one, and cannot stand
    // for "not given".
    if (!havePort) {
        return "--port is required";
    }
    if (scenario.empty()) {
        return "--scenario is required";
    }
    return {};
}

// The options listed here are written out by hand and have to be kept in step with parse().
std::string ServerOptions::usage(const std::string& program) {
    return "usage: " + program +
           " --port N --scenario NAME [--data DIR] [--web DIR] [--country CC] [--server-version V]\n"
           "\n"
           "Local stand-in for the publisher's information server, bound to 127.0.0.1.\n"
           "\n"
           "  --port N             port to listen on; 0 picks a free one\n"
           "  --scenario NAME      answers to give: a file NAME.json in DIR/scenarios, or one of the\n"
           "                       transport faults refuse, status500, stall, short-body\n"
           "  --data DIR           folder with app.json and scenarios/ (default: the content/publisher "
           "folder)\n"
           "  --web DIR            folder with the web pages (default: the content/web folder)\n"
           "  --country CC         body of the country check, 0 to 3 letters (default JP)\n"
           "  --server-version V   newest version to report in the app's property row\n"
           "  --help               show this text\n"
           "\n"
           "When ready it prints one line: listening on http://127.0.0.1:PORT\n";
}
