// The publisher service's fields and class-wide state, its set-up, and the chain of start-up checks.
#include "publisher/Mibrac.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldBinder.h"
#include "platform/core/Log.h"
#include "platform/core/Platform.h"
#include "platform/services/SettingsStore.h"
#include "publisher/MbWebViewMng.h"
#include "shell/AppConfig.h"
#include "shell/DataMng.h"
#include "shell/UiMng.h"

namespace qb {

// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): class-wide by design
Mibrac* Mibrac::mng = nullptr;
// Not owned: onEnable looks it up on WebViewObj, and it is null when that object or its component
// is missing.
MbWebViewMng* Mibrac::webviewMng = nullptr;
// Only the starting entries: GetCommonInfo appends what the server names and skips what is already
// listed, so a retry adds no duplicates. resetStatics repeats this list and the next, so a change
// here has to be made there too.
std::vector<std::string> Mibrac::iPadModelList = {"iPad8", "iPad13", "iPad14"};
std::vector<std::pair<float, float>> Mibrac::iPhoneList = {
    {1125.0F, 2436.0F}, {828.0F, 1792.0F},  {1242.0F, 2688.0F}, {1080.0F, 2340.0F},
    {1170.0F, 2532.0F}, {1284.0F, 2778.0F}, {1080.0F, 2338.0F}};
std::string Mibrac::AppID;
std::string Mibrac::Version;
// Stands until GetProperty reads a row for this app; unlike AppID and Version, Init does not set
// it afresh on each run.
std::string Mibrac::ReviewVer = "0.0.0";
bool Mibrac::MobileAdsFlag = false;
bool Mibrac::MobileAdsVideoFlag = false;
bool Mibrac::MaintenanceFlag = false;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

Mibrac::~Mibrac() {
    // Another service may have taken over `mng` in its onEnable; without the test, the end of the
    // old one would clear the pointer to the new one.
    if (mng == this) {
        mng = nullptr;
    }
}

void Mibrac::resetStatics() {
    mng = nullptr;
    webviewMng = nullptr;
    iPadModelList = {"iPad8", "iPad13", "iPad14"};
    iPhoneList = {{1125.0F, 2436.0F}, {828.0F, 1792.0F},  {1242.0F, 2688.0F}, {1080.0F, 2340.0F},
                  {1170.0F, 2532.0F}, {1284.0F, 2778.0F}, {1080.0F, 2338.0F}};
    AppID.clear();
    Version.clear();
    ReviewVer = "0.0.0";
    MobileAdsFlag = false;
    MobileAdsVideoFlag = false;
    MaintenanceFlag = false;
}

// LinkURL, Bundle, Path, KidsFlag and OS are not bound because code fills them: GetNortification
// the first, onEnable the others.
void Mibrac::fields(FieldBinder& b) {
    b.field("boxCollider", boxCollider);
    b.field("canvas", canvas);
    b.field("BackgroundObj", BackgroundObj);
    b.field("AlertObj", AlertObj);
    b.field("AlertNetwork", AlertNetwork);
    b.field("NetworkIndex", NetworkIndex);
    b.field("NetworkDiscript", NetworkDiscript);
    b.field("NetworkLink", NetworkLink);
    b.field("AlertMaintenance", AlertMaintenance);
    b.field("MaintenanceIndex", MaintenanceIndex);
    b.field("MaintenanceDiscript", MaintenanceDiscript);
    b.field("MaintenanceLink", MaintenanceLink);
    b.field("AlertUpdate", AlertUpdate);
    b.field("UpdateIndex", UpdateIndex);
    b.field("UpdateDiscript", UpdateDiscript);
    b.field("UpdateLink", UpdateLink);
    b.field("AlertNews", AlertNews);
    b.field("NewsIndex", NewsIndex);
    b.field("NewsDiscript", NewsDiscript);
    b.field("NewsCheck", NewsCheck);
    b.field("NewsClose", NewsClose);
    b.field("NewsDiscriptObj", NewsDiscriptObj);
    b.field("NewsCheckObj", NewsCheckObj);
    b.field("NewsCloseObj", NewsCloseObj);
    b.field("AlertAtt", AlertAtt);
    b.field("AttIndex", AttIndex);
    b.field("AttDiscript", AttDiscript);
    b.field("AttAppName", AttAppName);
    b.field("AttCaution", AttCaution);
    b.field("AttAllow", AttAllow);
    b.field("AttExtend", AttExtend);
    b.field("AttNotAllow", AttNotAllow);
    b.field("WebViewObj", WebViewObj);
    b.field("timeOut", timeOut);
    b.field("RequirePlayCount", RequirePlayCount);
    b.field("AttDefCheckCount", AttDefCheckCount);
    b.field("AttMaxCheckCount", AttMaxCheckCount);
}

void Mibrac::onEnable() {
    mng = this;
    webviewMng = WebViewObj != nullptr ? WebViewObj->getComponent<MbWebViewMng>() : nullptr;
    // The identifiers at the publisher are configuration values of this app.
    Bundle = AppConfig::of(engine()).Bundle;
    Path = AppConfig::of(engine()).Path;
    KidsFlag = AppConfig::of(engine()).KidsFlag;
    // Zero or a negative value in the configuration keeps the bound timeout, which is 60 by
    // default.
    if (AppConfig::of(engine()).publisherTimeOut > 0) {
        timeOut = AppConfig::of(engine()).publisherTimeOut;
    }
    OS = "Android";
    // On a Japanese device the texts stay as they are; otherwise TextLocarize writes the English
    // ones over them, so the text elements must be bound by now.
    if (!engine().platform().isJapanese()) {
        TextLocarize();
    }
    SettingsStore& store = engine().settings();
    if (!store.hasKey("recReviewCnt")) {
        store.setInt("recReviewCnt", 1);
    }
    // Seeded only once, so the countdown goes on across launches. With the default of 5, four
    // calls of RequestReview take it from 5 to 1, and the fifth finds 1 and asks.
    if (!store.hasKey("recReviewPlayCnt")) {
        store.setInt("recReviewPlayCnt", RequirePlayCount);
    }
}

void Mibrac::onDestroy() {
    if (mng == this) {
        mng = nullptr;
        webviewMng = nullptr;
    }
}

void Mibrac::Init() {
    // One chain at a time: a second "Retry" while the checks run would only repeat them.
    if (querying_) {
        Log::info("Server check already running");
        return;
    }
    querying_ = true;
    // The queries only ever raise this flag, so a retry that left it set would end at the
    // no-network alert even when every answer arrived.
    NonNetworkFlag = false;
    if (canvas != nullptr) {
        canvas->referenceResolution = Vec2{static_cast<float>(UiMng::targetWidth), 960.0F};
    }
    AppID = engine().platform().appIdentifier();
    Version = engine().platform().appVersion();
    startRoutine(CountryCode());
}

// Last step of the chain, reached after failed queries too. Any raised flag leads to ShowAlert,
// which shows just one alert in the order network, update, maintenance, news; with none raised the
// app goes on at once.
void Mibrac::decide() {
    // Cleared first: it ends the loop in ShowChecking, which then puts the retry button's label
    // back, and it lets Init run again.
    querying_ = false;
    if (NonNetworkFlag || UpdateFlag || MaintenanceFlag || NewsFlag) {
        // A retry that now finds another reason replaces the no-network panel instead of stacking on it.
        if (!NonNetworkFlag && AlertNetwork != nullptr) {
            AlertNetwork->setActive(false);
        }
        startRoutine(ShowAlert());
        return;
    }
    if (AlertNetwork != nullptr) {
        AlertNetwork->setActive(false);
    }
    if (AlertObj != nullptr) {
        AlertObj->setActive(false);
    }
    setCanvas(false);
    setBlocker(false);
    ProcessContinue();
}

// Reached from decide when there is nothing to show, or from OnCloseEnd after the news alert's
// "Close".
void Mibrac::ProcessContinue() {
    if (DataMng::mng != nullptr) {
        DataMng::mng->AdSetting();
    }
}

void Mibrac::setCanvas(bool on) {
    if (canvas != nullptr) {
        canvas->setActive(on);
    }
}

void Mibrac::setBlocker(bool on) {
    if (boxCollider != nullptr && boxCollider->collider) {
        boxCollider->collider->enabled = on;
    }
}

} // namespace qb
