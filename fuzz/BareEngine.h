// An engine with none of the game: an in-memory store, no sound, a default platform; for harnesses that
// feed one part of the engine.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/NullAudio.h"
#include "platform/core/Platform.h"
#include "platform/standins/MemorySettingsStore.h"

#include <memory>

namespace qb::fuzz {

struct BareEngine {
    MemorySettingsStore settings;
    NullAudio audio;
    Platform platform{PlatformInfo{}};
    std::unique_ptr<Engine> engine;

    BareEngine() {
        EngineServices services;
        services.settings = &settings;
        services.audio = &audio;
        services.platform = &platform;
        engine = std::make_unique<Engine>(services, 1);
    }
};

} // namespace qb::fuzz
