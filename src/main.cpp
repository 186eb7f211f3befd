// The desktop game: parses the command line, starts the SDL host and plays (or runs a test script).
#include "app/EmbeddedPublisher.h"
#include "app/GameScriptCommands.h"
#include "app/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/script/AppOptions.h"
#include "platform/script/ScriptRunner.h"
#include "platform/sdl/SdlHost.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// --content, else the installed copy next to the executable (<prefix>/share/quibbet/content), else the
// source tree's folder for a run from the build tree.
std::string findContent(const qb::AppOptions& options) {
    if (!options.contentDir.empty()) {
        return options.contentDir;
    }
    std::error_code ec;
    // This link exists on Linux. Where it cannot be read, the error code is set and the source
    // folder is used.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // An executable at /usr/bin/quibbet gives /usr/share/quibbet/content: one parent step
        // drops the file name, the other the bin folder.
        const fs::path installed = exe.parent_path().parent_path() / "share" / "quibbet" / "content";
        // Looks for the templates folder inside, so a bare content folder is not enough to be
        // chosen.
        if (fs::exists(installed / "templates", ec)) {
            return installed.string();
        }
    }
    return QUIBBET_SOURCE_CONTENT;
}

// Empty when the script file can be read, else why not.
std::string scriptFileProblem(const std::string& path) {
    std::error_code ec;
    // Tested first because opening a folder as a stream can succeed on Linux, which would let it
    // pass the last check.
    if (fs::is_directory(path, ec)) {
        return "is a folder";
    }
    if (!fs::exists(path, ec)) {
        return "does not exist";
    }
    return std::ifstream(path) ? std::string() : std::string("cannot be read");
}

// Returns the process's exit code. The order matters: the host must be up before its engine is
// used, component types are registered before the content is loaded, and the configuration is read
// before the first scene is made.
int run(const qb::AppOptions& options) {
    using qb::AppOptions;
    // Checked before the host starts, so a mistyped script path ends the run without opening
    // anything.
    if (!options.script.empty()) {
        if (const std::string problem = scriptFileProblem(options.script); !problem.empty()) {
            std::cerr << "quibbet: cannot open the script file " << options.script << ": it " << problem
                      << "\n";
            return AppOptions::exitBadInput;
        }
    }
    // Start-up lines are kept so a script's expect-log sees them too.
    qb::LogCapture startLog;
    const std::string content = findContent(options);
    qb::SdlHost host(options);
    // With no publisher address configured, the start-up queries are answered inside the game.
    host.setInProcessAnswers(qb::EmbeddedPublisher::responder(content));
    std::string error;
    if (!host.init(content, error)) {
        std::cerr << "quibbet: " << error << "\n";
        return AppOptions::exitFailed;
    }
    qb::Engine& engine = host.engine();
    qb::Log::info("Content: " + content);
    qb::registerGameComponents(engine.components());
    std::vector<std::string> errors;
    if (!engine.loadContent(content, errors)) {
        std::cerr << "quibbet: cannot start, the content in " << content << " has problems:\n";
        for (const auto& e : errors) {
            std::cerr << "  " << e << "\n";
        }
        return AppOptions::exitBadInput;
    }
    if (!qb::prepareGame(engine, options.configFile, errors)) {
        std::cerr << "quibbet: cannot start, the configuration has problems:\n";
        for (const auto& e : errors) {
            std::cerr << "  " << e << "\n";
        }
        return AppOptions::exitBadInput;
    }
    // Comes after the configuration and before the first scene, so "Main" is created with both
    // already applied.
    qb::applyOptions(engine, options);
    if (engine.instantiate("Main") == nullptr) {
        std::cerr << "quibbet: the content has no first scene (template \"Main\")\n";
        return AppOptions::exitBadInput;
    }
    if (options.script.empty()) {
        host.runInteractive();
        return 0;
    }
    std::error_code ec;
    qb::ScriptRunner runner(engine, fs::current_path(ec).string());
    // Hands over the lines gathered since startLog was made, which the runner, created only now,
    // could not have caught.
    runner.addEarlierLog(startLog.lines());
    runner.addSteps(qb::gameScriptSteps());
    // The script's result becomes the exit code, while an interactive run ends with 0.
    return host.runScript(runner, options.script);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    qb::AppOptions options;
    std::string error;
    // Only Run goes on to start the game. Help and Version print to the standard output and end
    // with 0; a bad command line goes to the error output with the usage text, without the list of
    // script steps.
    switch (qb::AppOptions::parse(args, options, error)) {
    case qb::AppOptions::Outcome::Help:
        std::cout << qb::AppOptions::usage("quibbet", qb::allScriptSteps());
        return 0;
    case qb::AppOptions::Outcome::Version:
        std::cout << "quibbet " << QUIBBET_VERSION << "\n";
        return 0;
    case qb::AppOptions::Outcome::Error:
        std::cerr << "quibbet: " << error << "\n\n" << qb::AppOptions::usage("quibbet");
        return qb::AppOptions::exitBadInput;
    case qb::AppOptions::Outcome::Run:
        break;
    }
    return run(options);
}
