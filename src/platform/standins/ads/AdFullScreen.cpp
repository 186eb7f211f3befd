// A placeholder ad's pausing and resuming of the app, and the placing of its close button and "Ad" tag.
#include "platform/standins/ads/AdFullScreen.h"

#include "platform/core/Audio.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace qb {

namespace {

// True only while pauseApp runs: the pause calls it makes are the ad's own.
bool& inProgress() {
    static bool flag = false;
    return flag;
}

} // namespace

bool AdFullScreen::ownPauseInProgress() {
    return inProgress();
}

void AdFullScreen::pauseApp(Engine& engine, bool paused) {
    Scene& scene = engine.scene();
    inProgress() = true;
    if (paused) {
        if (!scene.held()) {
            if (Audio* audio = engine.audioPtr()) {
                audio->pauseAll(true);
            }
            scene.broadcastPause(true);
        }
        scene.hold(true);
    } else {
        scene.hold(false);
        // The window may have been left and come back meanwhile: the game resumes only when nothing
        // covers it and the app is in front.
        if (!scene.held() && !engine.paused()) {
            if (Audio* audio = engine.audioPtr()) {
                audio->pauseAll(false);
            }
            scene.broadcastPause(false);
        }
    }
    inProgress() = false;
}

void AdFullScreen::placeTopButtons(const Camera& camera, SceneObject& screen) {
    if (SceneObject* close = screen.findDescendant("AdCloseBtn")) {
        close->localPosition.x = camera.halfWidth() - 0.55F;
        close->localPosition.y = camera.orthoSize - 0.55F;
    }
    if (SceneObject* tag = screen.findDescendant("AdTag")) {
        tag->localPosition.x = -camera.halfWidth() + 0.5F;
        tag->localPosition.y = camera.orthoSize - 0.45F;
    }
}

} // namespace qb
