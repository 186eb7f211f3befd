// Test scripts: any bytes as a script are checked line by line against the steps' forms before anything
// runs. A line that no step has is added at the end, so the checks see every line and no step ever runs:
// the outcome must be a failure that names a line.
#include "FuzzApp.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/standins/MemorySettingsStore.h"
#include "platform/core/NullAudio.h"
#include "platform/script/ScriptRunner.h"
#include "app/GameScriptCommands.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

using namespace qb;

struct World {
    MemorySettingsStore settings;
    NullAudio audio;
    Platform platform{PlatformInfo{}};
    std::unique_ptr<Engine> engine;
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
    EngineServices services;
    services.settings = &w.settings;
    services.audio = &w.audio;
    services.platform = &w.platform;
    w.engine = std::make_unique<Engine>(services, 1);
    w.runner = std::make_unique<ScriptRunner>(*w.engine, fuzz::FuzzApp::scratchDir());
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
    if (w.engine->frameCount() != 0) {
        fuzz::fail("a frame ran before the checks were done");
    }
    return 0;
}
