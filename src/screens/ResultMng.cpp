// Recording the collected faces and a new best time, and showing the solo or two-sided result on its boards.
#include "screens/ResultMng.h"

#include "match/Functions.h"
#include "match/GmMng.h"
#include "platform/core/AudioPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldBinder.h"
#include "platform/core/ImageSlot.h"
#include "platform/core/SceneObject.h"
#include "platform/services/SettingsStore.h"
#include "publisher/MibracHooks.h"
#include "screens/RankingMng.h"
#include "shell/CmnMng.h"
#include "shell/DataMng.h"
#include "shell/UiMng.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace qb {

namespace {
// Runs the result screen in one pass when its component awakes: it asks for an interstitial, marks
// the collected cards in every mode but 2, fills one board from the static results in GmMng and
// then switches that board on. The solo path also keeps the best time of each mode in the settings
// store, reports an improved time to the leaderboard and has the start menu redraw its times. When
// the screen is destroyed, the main music is started again if the setting allows it.
constexpr float maxShownSeconds = 9999.0F;

int wholeSeconds(float seconds) {
    // Written as a negation so that NaN, for which every comparison is false, also ends as 0
    // instead of reaching the cast.
    if (!(seconds > 0.0F)) {
        return 0;
    }
    // Limiting before the cast keeps the result within four digits: 12.9 gives 12, and 20000 gives
    // 9999.
    return static_cast<int>(std::min(seconds, maxShownSeconds));
}

void shiftRightIfTwoDigits(SceneObject* holder, int count) {
    // The shift is added to the current position, so a second call for the same holder would move
    // it again. A count of 9 leaves it in place, 10 moves it.
    if (holder != nullptr && count >= 10) {
        holder->localPosition.x += 0.08F;
    }
}
} // namespace

void ResultMng::fields(FieldBinder& b) {
    b.field("IndexText", IndexText);
    b.field("Texts", Texts);
    b.field("ScrBoards", ScrBoards);
    b.field("NewRec", NewRec);
    b.field("BestDigs", BestDigs);
    b.field("ScrDigs", ScrDigs);
    b.field("TaviDigObj", TaviDigObj);
    b.field("TaviDigs", TaviDigs);
    b.field("TomuDigObj", TomuDigObj);
    b.field("TomuDigs", TomuDigs);
    b.field("WinMarks", WinMarks);
    b.field("Best", Best);
    b.field("Scr", Scr);
}

std::int64_t ResultMng::scoreMillis(float seconds) {
    // The float product is rounded before the floor. For 0.7F it is exactly 700, while a double
    // product would stay just below and floor to 699.
    const float product = seconds * 1000.0F;
    return static_cast<std::int64_t>(std::floor(product));
}

void ResultMng::awake() {
    AdDisp();
    const int mode = GmMng::StgNo;
    if (mode != 2) {
        ClctCtr();
    }
    SceneObject* board = nullptr;
    if (mode == 2) {
        showVersus();
        // A missing board entry leaves the pointer null: the results are still recorded and
        // announced, but no board is switched on.
        board = ScrBoards.size() > 1 ? ScrBoards[1] : nullptr;
    } else {
        showSolo(mode);
        board = ScrBoards.empty() ? nullptr : ScrBoards[0];
    }
    if (board != nullptr) {
        board->setActive(true);
    }
    // A stored 0 means the sound is on.
    if (engine().settings().getInt("setBgmFlag") == 0 && gameObject().audio) {
        gameObject().audio->play();
    }
    requestReview();
    CmnMng::processFlag = false;
}

void ResultMng::AdDisp() {
    if (CmnMng::mng != nullptr) {
        CmnMng::mng->ShowInterstitial();
    }
}

void ResultMng::ClctCtr() {
    SettingsStore& store = engine().settings();
    for (const int id : GmMng::CardBox) {
        // Card 7 is kept under "recClctCard7". An id that occurs twice only writes the same 1
        // again.
        store.setInt("recClctCard" + std::to_string(id), 1);
    }
}

void ResultMng::showVersus() {
    if (IndexText != nullptr && Texts.size() > 1) {
        IndexText->image = Texts[1];
    }
    shiftRightIfTwoDigits(TaviDigObj, GmMng::TaviCnt);
    shiftRightIfTwoDigits(TomuDigObj, GmMng::TomuCnt);
    Functions::DispNumber(GmMng::TaviCnt, 2, TaviDigs, UiMng::gameNums);
    Functions::DispNumber(GmMng::TomuCnt, 2, TomuDigs, UiMng::gameNums);
    // Who won, without reading: the winner's crown, both crowns for a draw.
    const std::array<bool, 2> won{GmMng::TaviCnt >= GmMng::TomuCnt, GmMng::TomuCnt >= GmMng::TaviCnt};
    // Both states are written, so a loser's crown is also switched off: 5 to 3 gives on and off, 4
    // to 4 gives on and on.
    for (std::size_t i = 0; i < WinMarks.size() && i < won.size(); ++i) {
        if (WinMarks[i] != nullptr) {
            WinMarks[i]->setActive(won[i]);
        }
    }
    const std::string tavi = std::to_string(GmMng::TaviCnt);
    const std::string tomu = std::to_string(GmMng::TomuCnt);
    engine().announcer().say(engine().japanese() ? "タヴィ " + tavi + "ペア, トム " + tomu + "ペア"
                                                 : "Tavi " + tavi + " pairs, Tomu " + tomu + " pairs");
}

void ResultMng::showSolo(int mode) {
    if (IndexText != nullptr && !Texts.empty()) {
        IndexText->image = Texts[0];
    }
    // Capped before the comparison, so the stored best and the reported score are limited too, not
    // just the digits.
    Scr = GmMng::ScrTime > maxShownSeconds ? maxShownSeconds : GmMng::ScrTime;
    SettingsStore& store = engine().settings();
    const std::string key = "recBestScr" + std::to_string(mode);
    // Must come before the read below, so that the comparison uses the repaired value.
    DataMng::repairBestTime(store, mode);
    Best = store.getFloat(key);
    // Strictly less: repeating the best time is not a new record and reports nothing.
    if (Scr < Best) {
        if (NewRec != nullptr) {
            NewRec->enabled = true;
        }
        Best = Scr;
        // Stored before BestCtr is invoked, because StartMng::BestCtr reads the time from the
        // store again.
        store.setFloat(key, Scr);
        RankingMng::ReportScore(engine(), scoreMillis(Scr), mode);
        if (SceneObject* start = scene().findQuiet("StartScene(Clone)")) {
            // The operation goes to each component by name; StartMng answers it, and returns false
            // for names it does not know.
            for (const auto& c : start->components()) {
                c->invoke("BestCtr");
            }
        }
    } else {
        Best = store.getFloat(key);
    }
    // Fractions are cut only for display, so a record that goes from 62.9 to 62.1 shows 62 both
    // times.
    Functions::DispNumber(wholeSeconds(Best), 4, BestDigs, UiMng::bestNums);
    Functions::DispNumber(wholeSeconds(Scr), 4, ScrDigs, UiMng::rsltNums);
    const bool ja = engine().japanese();
    const std::string seconds = std::to_string(wholeSeconds(Scr));
    engine().announcer().say(ja ? "クリア! " + seconds + "びょう" : "cleared in " + seconds + " seconds");
    // The mark doubles as the record flag. Nothing here switches it off, so it has to arrive
    // disabled.
    if (NewRec != nullptr && NewRec->enabled) {
        engine().announcer().say(ja ? "しんきろく!" : "new record!");
    }
}

void ResultMng::onDestroy() {
    AudioPlayer* bgm = DataMng::mainBgm;
    if (bgm == nullptr) {
        return;
    }
    bgm->stop();
    if (engine().settings().getInt("setBgmFlag") == 0) {
        // StartMng::SoundCtr mutes by setting the volume to 0, so playing alone could leave the
        // music silent.
        bgm->setVolume(1.0F);
        bgm->play();
    }
}

} // namespace qb
