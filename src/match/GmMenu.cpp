// What the game screen's back button does when tapped: the music back at full volume and the match closed.
#include "match/GmMenu.h"

#include "match/GmMng.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldBinder.h"
#include "platform/services/SettingsStore.h"
#include "shell/CmnMng.h"
#include "shell/DataMng.h"

namespace qb {

void GmMenu::fields(FieldBinder& b) {
    b.field("InstGameObj", InstGameObj);
}

void GmMenu::onTap() {
    if (gameObject().name != "BackBtn" || !GmMng::startFlag) {
        return;
    }
    if (engine().settings().getInt("setBgmFlag") == 0 && DataMng::mainBgm != nullptr) {
        DataMng::mainBgm->setVolume(1.0F);
    }
    CmnMng::processFlag = false;
    scene().destroy(InstGameObj);
}

} // namespace qb
