// The ad SDK host's frames and pauses, and the always-active object made to carry one.
#include "platform/standins/ads/AdSdkHost.h"

#include "platform/core/Engine.h"

#include <memory>

namespace qb {

void AdSdkHost::update(float dt) {
    if (onFrame) {
        onFrame(dt);
    }
}

void AdSdkHost::onPause(bool paused) {
    if (onAppPause) {
        onAppPause(paused);
    }
}

AdSdkHost& AdSdkHost::create(Engine& engine, const std::string& objectName) {
    Scene& scene = engine.scene();
    auto obj = std::make_unique<SceneObject>(scene, objectName);
    // An SDK goes on while its own full-screen ad holds the game.
    obj->runsWhileHeld = true;
    AdSdkHost& host = obj->addComponent(std::make_unique<AdSdkHost>());
    SceneObject& ref = *obj;
    scene.attach(std::move(obj), nullptr);
    scene.activate(ref);
    return host;
}

} // namespace qb
