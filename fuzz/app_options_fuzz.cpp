// The command line: any words, cut at NUL bytes, must parse to a run, the help, the version or an error
// with its reason, and a run must carry values within their bounds.
#include "FuzzApp.h"
#include "FuzzInput.h"

#include "platform/script/AppOptions.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using qb::AppOptions;
    const std::vector<std::string> args =
        qb::fuzz::FuzzInput(data, size).split(std::string_view("\0", 1), 64);
    AppOptions options;
    std::string error;
    const AppOptions::Outcome outcome = AppOptions::parse(args, options, error);
    if (outcome == AppOptions::Outcome::Error && error.empty()) {
        qb::fuzz::fail("an error without a reason");
    }
    if (outcome == AppOptions::Outcome::Run) {
        if (options.screenWidth < 16 || options.screenHeight < 16 || options.screenWidth > 8192 ||
            options.screenHeight > 8192 || options.screenWidth > options.screenHeight) {
            qb::fuzz::fail("a screen of " + std::to_string(options.screenWidth) + "x" +
                           std::to_string(options.screenHeight) + " accepted");
        }
        if (!options.language.empty() && options.language != "ja" && options.language != "en") {
            qb::fuzz::fail("language \"" + options.language + "\" accepted");
        }
    }
    (void)AppOptions::usage(args.empty() ? std::string() : args[0]);
    return 0;
}
