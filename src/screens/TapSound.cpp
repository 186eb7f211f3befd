// The sound a button answers a tap with.
#include "screens/TapSound.h"

#include "platform/core/AudioPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/services/SettingsStore.h"

namespace qb {

void TapSound::onTap() {
    if (gameObject().audio && engine().settings().getInt("setBgmFlag") == 0) {
        gameObject().audio->play();
    }
}

} // namespace qb
