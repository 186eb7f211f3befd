// The game on a simulated clock for fuzz harnesses that drive it as a whole.
#include "FuzzApp.h"

#include "app/GameSetup.h"
#include "platform/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

namespace qb::fuzz {

void fail(const std::string& what) {
    std::cerr << "fuzz check failed: " << what << "\n";
    std::abort();
}

const std::string& FuzzApp::scratchDir() {
    static const std::string dir = [] {
        // A memory file system where there is one: the store syncs every write, and a disk would make each
        // input cost milliseconds.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "quibbet-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            fail("cannot make a scratch folder");
        }
        // The folder goes when the process ends normally; a crash leaves it for a look.
        static const std::string kept = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(kept, ignored);
        });
        return pattern;
    }();
    return dir;
}

FuzzApp::FuzzApp(HttpClient* http, PlatformKind kind, const std::string& language) {
    Log::setEcho(false);
    resetGameStatics();
    PlatformInfo info;
    info.kind = kind;
    info.language = language;
    info.persistentDataPath = scratchDir() + "/data";
    info.temporaryCachePath = scratchDir() + "/cache";
    platform_ = std::make_unique<Platform>(info);
    EngineServices services;
    services.settings = &settings_;
    services.audio = &audio_;
    services.platform = platform_.get();
    services.http = http;
    engine_ = std::make_unique<Engine>(services, 1);
    engine_->setScreenSize(720, 1280);
    registerGameComponents(engine_->components());
    std::vector<std::string> errors;
    if (!engine_->loadContent(QUIBBET_SOURCE_CONTENT, errors) || !prepareGame(*engine_, "", errors)) {
        fail("the content does not load: " + (errors.empty() ? std::string("?") : errors.front()));
    }
    if (engine_->instantiate("Main") == nullptr) {
        fail("no first scene");
    }
}

FuzzApp::~FuzzApp() {
    engine_.reset();
    resetGameStatics();
}

bool FuzzApp::active(const std::string& name) const {
    return engine_->scene().findActive(name) != nullptr;
}

bool FuzzApp::tap(const std::string& name) {
    Scene& scene = engine_->scene();
    const SceneObject* obj = scene.findActive(name);
    if (obj == nullptr) {
        return false;
    }
    const PixelRect r = obj->collider ? scene.colliderRect(*obj) : scene.screenRect(*obj);
    engine_->tapAt(r.x + r.w * 0.5F, r.y + r.h * 0.5F);
    engine_->frame(frameStep);
    return true;
}

} // namespace qb::fuzz
