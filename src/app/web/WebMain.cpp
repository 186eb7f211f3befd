// The web game: composes the game on the page's host, as src/main.cpp does on the desktop one.
#include "app/EmbeddedPublisher.h"
#include "app/GameSetup.h"
#include "app/web/WebBoardHook.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/web/WebHost.h"
#include "shell/AppConfig.h"

#include <string>
#include <vector>

namespace {

// Loads the content and creates the first scene; on failure `error` says why.
bool compose(qb::WebHost& host, std::string& error) {
    qb::Engine& engine = host.engine();
    qb::registerGameComponents(engine.components());
    std::vector<std::string> errors;
    const bool loaded = engine.loadContent(qb::WebHost::contentDir, errors);
    if (!loaded || !qb::prepareGame(engine, "", errors)) {
        error = "the packaged content has problems:";
        for (const auto& e : errors) {
            error += "\n  " + e;
        }
        return false;
    }
    if (const std::string local = qb::WebHost::localPublisher(); !local.empty()) {
        // The development server serves both the information queries and the web pages.
        qb::AppConfig::of(engine).publisherServer = local;
        qb::AppConfig::of(engine).publisherWeb = local;
    }
    if (engine.instantiate("Main") == nullptr) {
        error = "the content has no first scene (template \"Main\")";
        return false;
    }
    return true;
}

} // namespace

int main() {
    // Lives as long as the page: the runtime stays up after main returns.
    static qb::WebHost host;
    // With no publisher address configured, the start-up queries are answered inside the page.
    host.setInProcessAnswers(qb::EmbeddedPublisher::responder(qb::WebHost::contentDir));
    host.init();
    if (host.testHooks()) {
        qb::WebBoardHook::install(host);
    }
    std::string error;
    if (!compose(host, error)) {
        qb::Log::error("quibbet: cannot start, " + error);
        return 1;
    }
    host.run();
    return 0;
}
