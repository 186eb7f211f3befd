/*
 * Pauses or resumes sound and components for a full-screen ad and places its top controls. The
 * flag is set only during the pause call, so code reached by the broadcast can recognise it.
 */
#include "platform/ads/AdFullScreen.h"

#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace qb {

bool AdFullScreen::inProgress_ = false;

void AdFullScreen::pauseApp(Engine& engine, bool paused) {
    inProgress_ = true;
    if (Audio* audio = engine.audioPtr()) {
        audio->pauseAll(paused);
    }
    engine.scene().broadcastPause(paused);
    inProgress_ = false;
}

// Offsets start at the view's edges: half extents 3 and 5 put the close button at (2.45, 4.45).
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
