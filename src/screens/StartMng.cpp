// Showing the stored best times, and the music and its switch as the setting says.
#include "screens/StartMng.h"

#include "match/Functions.h"
#include "platform/core/AudioPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldBinder.h"
#include "platform/core/ImageSlot.h"
#include "platform/services/SettingsStore.h"
#include "shell/DataMng.h"
#include "shell/UiMng.h"

#include <algorithm>

namespace qb {

namespace {
// Whole seconds for a 4-place display; a damaged stored value must not overflow the conversion.
int wholeSeconds(float seconds) {
    // The negated test also catches NaN, which would otherwise reach the cast.
    if (!(seconds > 0.0F)) {
        return 0;
    }
    return static_cast<int>(std::min(seconds, 9999.0F));
}
} // namespace

StartMng* StartMng::mng = nullptr; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

StartMng::~StartMng() {
    // Cleared only while it still points here, so a late destruction does not erase a newer
    // manager's entry.
    if (mng == this) {
        mng = nullptr;
    }
}

void StartMng::fields(FieldBinder& b) {
    b.field("BestDigs0", BestDigs0);
    b.field("BestDigs1", BestDigs1);
    b.field("SoundBtn", SoundBtn);
}

void StartMng::start() {
    mng = this;
    BestCtr();
    SoundCtr();
}

void StartMng::onDestroy() {
    if (mng == this) {
        mng = nullptr;
    }
}

bool StartMng::invoke(const std::string& operation) {
    // ResultMng reaches this by name after storing a new best time, without needing this class.
    if (operation == "BestCtr") {
        BestCtr();
        return true;
    }
    if (operation == "SoundCtr") {
        SoundCtr();
        return true;
    }
    return false;
}

void StartMng::BestCtr() {
    SettingsStore& store = engine().settings();
    // Only modes 0 and 1 have a best time; the two-sided mode 2 records none.
    const int best0 = wholeSeconds(store.getFloat("recBestScr0"));
    const int best1 = wholeSeconds(store.getFloat("recBestScr1"));
    Functions::DispNumberZero(best0, 4, BestDigs0, UiMng::bestNums);
    Functions::DispNumberZero(best1, 4, BestDigs1, UiMng::bestNums);
}

void StartMng::SoundCtr() {
    const bool off = engine().settings().getInt("setBgmFlag") != 0;
    if (AudioPlayer* bgm = DataMng::mainBgm) {
        if (off) {
            // Muted by volume rather than stopped, so switching on again need not restart the
            // music.
            bgm->setVolume(0.0F);
        } else {
            bgm->setVolume(1.0F);
            // This method also runs as a mere refresh, and music that is already playing is then
            // left alone.
            if (!bgm->isPlaying()) {
                bgm->play();
            }
        }
    }
    if (SoundBtn != nullptr) {
        // The image is the mark for "off": it shows while the setting is not 0.
        SoundBtn->enabled = off;
    }
}

} // namespace qb
