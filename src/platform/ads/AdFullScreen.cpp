#include "platform/ads/AdFullScreen.h"

#include "platform/Audio.h"
#include "platform/Engine.h"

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

} // namespace qb
