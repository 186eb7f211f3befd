#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NullAudio.h"
#include "platform/core/Platform.h"
#include "platform/standins/MemorySettingsStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace qb::test {

// A whole app on a simulated clock: the real content, an in-memory settings store, no sound, no network
// unless a test hands one in. Class-wide state is reset before and after each test.
class GameFixture : public ::testing::Test {
  protected:
    static constexpr float frameStep = 1.0F / 60.0F;

    void SetUp() override;
    void TearDown() override;

    // Builds the engine (call again after changing `info`, `settings` or `http`) and loads the content.
    void makeEngine(std::uint64_t seed = 1);
    // makeEngine() and instantiates the first scene.
    void startApp(std::uint64_t seed = 1);
    // Steps whole frames of 1/60 s.
    void step(double seconds);
    void frames(int count);
    // Taps the centre of the front-most active object of that name (its collider when it has one) and runs
    // one frame. Fails the test when no such object is active.
    void tap(const std::string& name);
    [[nodiscard]] bool active(const std::string& name) const;
    [[nodiscard]] bool logged(const std::string& text) const { return log.contains(text); }

    // This test's own temporary folder (made in SetUp, removed in TearDown); the app's data and cache
    // folders lie inside it.
    std::string tempDir;
    PlatformInfo info;
    MemorySettingsStore settings;
    // The store the engine is given: `settings` unless a test hands in one on disk.
    SettingsStore* store = &settings;
    NullAudio audio;
    HttpClient* http = nullptr;
    // Draws the frames when a test hands one in (screenshots, text measured with the real font).
    Renderer* renderer = nullptr;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<Engine> engine;
    LogCapture log;
};

} // namespace qb::test
