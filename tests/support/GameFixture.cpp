/*
 * Assembles a whole app for one test and drives it by hand on a simulated clock. SetUp gives the
 * test fresh statics and its own folder, makeEngine hands the fixture's members to a new engine as
 * raw pointers and loads the content, and startApp adds the first scene. After that, time moves
 * when step, frames or tap run frames, so startApp or makeEngine must come before them.
 */
#include "GameFixture.h"

#include "TempFolder.h"

#include "app/GameSetup.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace qb::test {

void GameFixture::SetUp() {
    Log::setEcho(false);
    resetGameStatics();
    tempDir = makeTempFolder("quibbet-test").string();
    ASSERT_FALSE(tempDir.empty()) << "cannot make a temporary folder";
    info.persistentDataPath = tempDir + "/data";
    info.temporaryCachePath = tempDir + "/cache";
}

void GameFixture::TearDown() {
    engine.reset();
    resetGameStatics();
    Log::setEcho(true);
    if (!tempDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir, ec);
        tempDir.clear();
    }
}

void GameFixture::makeEngine(std::uint64_t seed) {
    // The old engine was handed a raw pointer to the old platform, so it is destroyed before that
    // platform is replaced.
    engine.reset();
    platform = std::make_unique<Platform>(info);
    EngineServices services;
    services.settings = store;
    services.audio = &audio;
    services.platform = platform.get();
    services.http = http;
    services.renderer = renderer;
    engine = std::make_unique<Engine>(services, seed);
    engine->setScreenSize(720, 1280);
    registerGameComponents(engine->components());
    std::vector<std::string> errors;
    const bool loaded = engine->loadContent(std::string(QUIBBET_TEST_SOURCE_DIR) + "/content", errors) &&
                        prepareGame(*engine, "", errors);
    ASSERT_TRUE(loaded) << (errors.empty() ? std::string("content did not load") : errors.front());
}

void GameFixture::startApp(std::uint64_t seed) {
    makeEngine(seed);
    ASSERT_NE(engine->instantiate("Main"), nullptr);
}

void GameFixture::step(double seconds) {
    // Rounds to the nearest whole frame: 0.2 s gives 12 frames, while 0.005 s is 0.3 of a frame
    // and gives none.
    const long count = std::lround(seconds / frameStep);
    for (long i = 0; i < count && !engine->quitRequested(); ++i) {
        engine->frame(frameStep);
    }
}

void GameFixture::frames(int count) {
    for (int i = 0; i < count; ++i) {
        engine->frame(frameStep);
    }
}

void GameFixture::tap(const std::string& name) {
    Scene& scene = engine->scene();
    const SceneObject* obj = scene.findActive(name);
    ASSERT_NE(obj, nullptr) << "no active object named " << name;
    const PixelRect r = obj->collider ? scene.colliderRect(*obj) : scene.screenRect(*obj);
    engine->tapAt(r.x + r.w * 0.5F, r.y + r.h * 0.5F);
    engine->frame(frameStep);
}

bool GameFixture::active(const std::string& name) const {
    return engine->scene().findActive(name) != nullptr;
}

} // namespace qb::test
