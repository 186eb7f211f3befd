// The web game: composes the game on the page's host, as src/main.cpp does on the desktop one.
#include "app/EmbeddedPublisher.h"
#include "app/GameSetup.h"
#include "app/web/WebBoardHook.h"
#include "platform/core/Engine.h"
#include "platform/web/WebHost.h"
#include "shell/AppConfig.h"

#include <string>
#include <vector>

namespace {

std::string problems(const std::vector<std::string>& errors) {
    std::string out = "the packaged content has problems:";
    for (const auto& e : errors) {
        out += "\n  " + e;
    }
    return out;
}

// Loads the content and creates the first scene; on failure `error` says why. Only the templates the first
// screen is made of are parsed before it shows; the host checks the others once it is on the canvas.
bool compose(qb::WebHost& host, std::string& error) {
    qb::Engine& engine = host.engine();
    qb::registerGameComponents(engine.components());
    std::vector<std::string> errors;
    const bool opened = engine.openContent(qb::WebHost::contentDir, errors);
    if (!opened || !qb::prepareGame(engine, "", errors)) {
        error = problems(errors);
        return false;
    }
    if (const std::string local = qb::WebHost::localPublisher(); !local.empty()) {
        // The development server serves both the information queries and the web pages.
        qb::AppConfig::of(engine).publisherServer = local;
        qb::AppConfig::of(engine).publisherWeb = local;
    }
    if (engine.instantiate("Main") == nullptr) {
        engine.templates().checkPending(errors, 0);
        error = errors.empty() ? "the content has no first scene (template \"Main\")" : problems(errors);
        return false;
    }
    host.afterFirstScreen([&engine, &host] {
        std::vector<std::string> late;
        const bool done = engine.templates().checkPending(late, 1);
        if (!late.empty()) {
            host.fail("quibbet: cannot go on, " + problems(late));
        }
        return done;
    });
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
        host.fail("quibbet: cannot start, " + error);
        return 1;
    }
    host.run();
    return 0;
}
