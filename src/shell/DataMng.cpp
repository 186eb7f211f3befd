// Gathering the card faces, holding the music, writing the record defaults and repairing bad best times.
#include "shell/DataMng.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/SettingsStore.h"
#include "shell/CmnMng.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace qb {

// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): class-wide by design
DataMng* DataMng::mng = nullptr;
std::string DataMng::Area;
AudioPlayer* DataMng::mainBgm = nullptr;
SceneObject* DataMng::mainBgmObj = nullptr;
std::vector<const Image*> DataMng::clctCards;
std::vector<int> DataMng::cardNo;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

void DataMng::resetStatics() {
    mng = nullptr;
    Area.clear();
    mainBgm = nullptr;
    mainBgmObj = nullptr;
    clctCards.clear();
    cardNo.clear();
}

void DataMng::awake() {
    // mng is always a live instance: each one lets go of the class-wide members when it goes.
    if (mng != nullptr && mng != this) {
        // Its music would replace the running one, and vanish with this object.
        Log::error("A second DataMng on \"" + gameObject().name + "\" is left out; the first one stays");
        return;
    }
    mng = this;
    mainBgm = gameObject().audio.get();
    mainBgmObj = &gameObject();
    ownBgm_ = mainBgm;
    ownObj_ = mainBgmObj;

    clctCards = engine().images().folder("Cards");
    const int n = static_cast<int>(clctCards.size());
    cardCnt = n;
    cardNo.clear();
    for (int i = 0; i < n; ++i) {
        cardNo.push_back(i);
    }
    if (n < minimumFaces) {
        Log::error("The folder \"Cards\" holds " + std::to_string(n) + " card faces; at least " +
                   std::to_string(minimumFaces) + " are needed");
    }

    SettingsStore& store = engine().settings();
    for (int i = 0; i < 2; ++i) {
        const std::string key = "recBestScr" + std::to_string(i);
        if (!store.hasKey(key)) {
            store.setFloat(key, noBestTime);
        } else {
            repairBestTime(store, i);
        }
    }
    for (int i = 0; i < n; ++i) {
        const std::string key = "recClctCard" + std::to_string(i);
        if (!store.hasKey(key)) {
            store.setInt(key, 0);
        }
    }
}

DataMng::~DataMng() {
    letGo();
}

void DataMng::onDestroy() {
    letGo();
}

// The screens reach the music through these; they must not outlive the object that holds it. Called on
// destruction too, which the end of a whole scene brings without onDestroy; only addresses are compared.
void DataMng::letGo() {
    if (mng == this) {
        mng = nullptr;
    }
    if (ownBgm_ != nullptr && mainBgm == ownBgm_) {
        mainBgm = nullptr;
    }
    if (ownObj_ != nullptr && mainBgmObj == ownObj_) {
        mainBgmObj = nullptr;
    }
}

void DataMng::repairBestTime(SettingsStore& store, int mode) {
    const std::string key = "recBestScr" + std::to_string(mode);
    if (!store.hasKey(key)) {
        return;
    }
    const float v = store.getFloat(key);
    if (std::isfinite(v) && v > 0.0F && v <= noBestTime) {
        return;
    }
    // A value of another type reads as 0; a text is worth quoting.
    const std::string text = store.getString(key);
    std::array<char, 32> number{};
    std::snprintf(number.data(), number.size(), "%g", static_cast<double>(v));
    Log::error("The stored best time \"" + key + "\" held " +
               (text.empty() ? std::string(number.data()) : "the text \"" + Log::excerpt(text) + "\"") +
               ", which no clear leaves; it is " + std::to_string(static_cast<int>(noBestTime)) + " again");
    store.setFloat(key, noBestTime);
}

void DataMng::AdSetting() {
    CmnMng::InstWaitCnt = 2;
    if (CmnMng::mng != nullptr) {
        CmnMng::mng->AdInit();
    }
}

} // namespace qb
