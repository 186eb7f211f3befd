// The stored device identifier and music setting at start, the back key that quits, and the quit's clean-up.
#include "shell/CmnMng.h"

#include "match/Functions.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Platform.h"
#include "platform/services/SettingsStore.h"
#include "screens/LoadMng.h"

#include <filesystem>

namespace qb {

// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): class-wide by design
CmnMng* CmnMng::mng = nullptr;
std::string CmnMng::UUID;
bool CmnMng::processFlag = false;
int CmnMng::InstCnt = 0;
int CmnMng::InstWaitCnt = 0;
bool CmnMng::RewardVideoIsReady = false;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

CmnMng::~CmnMng() {
    if (mng == this) {
        mng = nullptr;
    }
}

void CmnMng::resetStatics() {
    mng = nullptr;
    UUID.clear();
    processFlag = false;
    InstCnt = 0;
    InstWaitCnt = 0;
    RewardVideoIsReady = false;
}

void CmnMng::onEnable() {
    mng = this;
}

void CmnMng::onDestroy() {
    if (mng == this) {
        mng = nullptr;
    }
}

void CmnMng::start() {
    SettingsStore& store = engine().settings();
    // An empty stored identifier still counts as the identifier.
    if (store.hasKey("setUUIDmock")) {
        UUID = store.getString("setUUIDmock");
    } else {
        makeUUIDmock();
    }
    if (!store.hasKey("setBgmFlag")) {
        store.setInt("setBgmFlag", 0);
    }
    if (LoadMng::mng != nullptr) {
        LoadMng::mng->Init();
    }
}

void CmnMng::makeUUIDmock() {
    Functions::makeUUID(engine().random());
    engine().settings().setString("setUUIDmock", UUID);
    engine().settings().save();
}

void CmnMng::update(float /*dt*/) {
    if (engine().platform().kind() == PlatformKind::Android && engine().backPressedThisFrame()) {
        quitApp();
    }
}

void CmnMng::quitApp() {
    Log::info("Back key: quitting");
    engine().requestQuit();
}

void CmnMng::onQuit() {
    cleanUpShareCache();
}

void CmnMng::cleanUpShareCache() {
    if (cleaned_) {
        return;
    }
    cleaned_ = true;
    const std::string cache = engine().platform().temporaryCachePath();
    if (cache.empty()) {
        return;
    }
    std::error_code ec;
    // A missing file is no error; a failed deletion is not reported to the player.
    std::filesystem::remove(std::filesystem::path(cache + "/screenshotR.png"), ec);
}

} // namespace qb
