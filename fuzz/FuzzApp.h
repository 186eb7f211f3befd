#pragma once

#include "platform/core/Engine.h"
#include "platform/core/NullAudio.h"
#include "platform/core/Platform.h"
#include "platform/standins/MemorySettingsStore.h"

#include <memory>
#include <string>

namespace qb {
class HttpClient;
}

namespace qb::fuzz {

// The whole game on a simulated clock for one fuzz input: the real content, an in-memory store, no sound,
// the harness's HTTP client. Class-wide game state is reset when it is made and when it goes.
class FuzzApp {
  public:
    static constexpr float frameStep = 1.0F / 60.0F;

    // Aborts when the content does not load: nothing a harness finds would mean anything then.
    FuzzApp(HttpClient* http, PlatformKind kind, const std::string& language);
    ~FuzzApp();
    FuzzApp(const FuzzApp&) = delete;
    FuzzApp& operator=(const FuzzApp&) = delete;
    FuzzApp(FuzzApp&&) = delete;
    FuzzApp& operator=(FuzzApp&&) = delete;

    Engine& engine() { return *engine_; }
    [[nodiscard]] bool active(const std::string& name) const;
    // Taps the centre of the front-most active object of that name, if there is one, and runs a frame.
    bool tap(const std::string& name);

    // A folder of this process's own for files a harness writes (made once, emptied by the harness).
    static const std::string& scratchDir();

  private:
    MemorySettingsStore settings_;
    NullAudio audio_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Engine> engine_;
};

// Stops the process with a message libFuzzer reports as a crash, so the input is kept.
[[noreturn]] void fail(const std::string& what);

} // namespace qb::fuzz
