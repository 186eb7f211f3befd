// Test scripts: any bytes as a script are checked line by line against the steps' forms before anything
// runs. A line that no step has is added at the end, so the checks see every line and no step ever runs:
// the outcome must be a failure that names a line.
#include "BareEngine.h"
#include "FuzzApp.h"

#include "app/GameScriptCommands.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/script/ScriptRunner.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

using namespace qb;

struct World {
    fuzz::BareEngine bare;
    std::unique_ptr<ScriptRunner> runner;
};

// Kept to the end of the process: destroyed among the other statics at exit, it would outlive the log.
World& world() {
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the function's own, never freed
    static auto* w = new World;
    return *w;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Log::setEcho(false);
    World& w = world();
    w.runner = std::make_unique<ScriptRunner>(*w.bare.engine, fuzz::FuzzApp::scratchDir());
    w.runner->addSteps(gameScriptSteps());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& w = world();
    const std::string script = std::string(reinterpret_cast<const char*>(data), size) + "\n%no-such-step%\n";
    const ScriptRunner::Result result = w.runner->run(script);
    if (result.ok || result.steps != 0 || result.message.rfind("line ", 0) != 0) {
        fuzz::fail("a script that should stop at its checks gave: " + result.message);
    }
    if (w.bare.engine->frameCount() != 0) {
        fuzz::fail("a frame ran before the checks were done");
    }
    return 0;
}
