#include "shell/DataMng.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "shell/CmnMng.h"

namespace qb {

DataMng* DataMng::mng = nullptr;
std::string DataMng::Area;
AudioPlayer* DataMng::mainBgm = nullptr;
SceneObject* DataMng::mainBgmObj = nullptr;
std::vector<const Image*> DataMng::clctCards;
std::vector<int> DataMng::cardNo;

void DataMng::resetStatics() {
    mng = nullptr;
    Area.clear();
    mainBgm = nullptr;
    mainBgmObj = nullptr;
    clctCards.clear();
    cardNo.clear();
}

void DataMng::awake() {
    mng = this;
    mainBgm = gameObject().audio.get();
    mainBgmObj = &gameObject();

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
            store.setFloat(key, 9999.0F);
        }
    }
    for (int i = 0; i < n; ++i) {
        const std::string key = "recClctCard" + std::to_string(i);
        if (!store.hasKey(key)) {
            store.setInt(key, 0);
        }
    }
}

void DataMng::onDestroy() {
    if (mng == this) {
        mng = nullptr;
    }
}

void DataMng::AdSetting() {
    CmnMng::InstWaitCnt = 2;
    if (CmnMng::mng != nullptr) {
        CmnMng::mng->AdInit();
    }
}

} // namespace qb
