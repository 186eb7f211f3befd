#include "platform/ads/AdFullScreen.h"

#include "platform/Engine.h"

namespace qb {

bool AdFullScreen::inProgress_ = false;

void AdFullScreen::pauseApp(Engine& engine, bool paused) {
    inProgress_ = true;
    engine.setPaused(paused);
    inProgress_ = false;
}

} // namespace qb
