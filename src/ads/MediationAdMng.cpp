// The mediation SDK's privacy metadata and start-up, the banner and full-screen ad calls, and its events.
#include "ads/MediationAdMng.h"

#include "ads/AppOpenAdMng.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/ads/MediationSdk.h"
#include "shell/AppConfig.h"
#include "shell/CmnMng.h"

namespace qb {

// Drives the mediation SDK and passes its events on to the common manager. onEnable publishes the
// instance and sets the privacy metadata, Init subscribes the handlers and starts the SDK, and the
// completion event then has CmnMng load the ads. After that, load and show calls go out to the
// SDK, and its events come back to update interstitialIsReady, rewardGetFlag and
// CmnMng::RewardVideoIsReady. Full-screen shows also raise AppOpenAdMng::isBackground, which the
// failure handlers lower again.
MediationAdMng* MediationAdMng::mng = nullptr; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

MediationAdMng::~MediationAdMng() {
    // Only the instance that is still current clears the pointer; if another manager has since
    // taken over `mng`, destroying this one leaves it alone.
    if (mng == this) {
        mng = nullptr;
    }
}
const std::string MediationAdMng::bannerPlacementName = "DefaultBanner";
const std::string MediationAdMng::rectanglePlacementName = "Rectangle";

void MediationAdMng::resetStatics() {
    mng = nullptr;
}

MediationSdk& MediationAdMng::sdk() {
    // onEnable makes sure there is one before the manager takes calls.
    MediationSdk& s = *engine().service<MediationSdk>();
    // This runs on every access, so attach has to tolerate repeated calls with the same engine.
    s.attach(engine());
    return s;
}

void MediationAdMng::onEnable() {
    if (engine().service<MediationSdk>() == nullptr) {
        Log::error(
            "MediationAdMng: this platform has no ad-mediation SDK; banners and interstitials stay off");
        // Leaving before `mng` is set keeps this manager unpublished: callers that test `mng` find
        // none, and onPause never reaches sdk(), which would dereference a null service.
        return;
    }
    mng = this;
    // A key already set on the component wins; the configuration only fills an empty one. This has
    // to happen before Init, which hands the key to the SDK.
    if (appKey.empty()) {
        appKey = AppConfig::of(engine()).appKey;
    }
    // Children's privacy: not sold, no device identifier, child-directed for every mediated network.
    MediationSdk& s = sdk();
    // Init must come after onEnable, so that the SDK already holds these values when it starts and
    // the first ad is requested.
    s.setMetaData("do_not_sell", "true");
    s.setMetaData("is_deviceid_optout", "true");
    s.setMetaData("is_child_directed", "true");
    s.setMetaData(MediationMetaKeys::mobileAdsChildDirected, "true");
    s.setMetaData(MediationMetaKeys::mobileAdsUnderAgeOfConsent, "true");
    s.setMetaData(MediationMetaKeys::mobileAdsMaxContentRating, "MAX_AD_CONTENT_RATING_G");
    s.setMetaData(MediationMetaKeys::secondNetworkAgeRestrictedUser, "true");
}

void MediationAdMng::onDestroy() {
    // The destructor makes the same check, so when both run the second finds nothing left to
    // clear.
    if (mng == this) {
        mng = nullptr;
    }
}

void MediationAdMng::onPause(bool paused) {
    if (mng != this) {
        return; // not enabled, or no SDK on this platform
    }
    sdk().onApplicationPause(paused);
}

void MediationAdMng::subscribe() {
    // Subscriptions are added once: a second start-up call must not double every event.
    if (subscribed_) {
        return;
    }
    subscribed_ = true;
    MediationEvents& e = sdk().events();
    e.sdkInitializationCompleted.emplace_back([this] { SdkInitializationCompletedEvent(); });
    e.bannerLoaded.emplace_back([this](const MediationAdInfo& i) { BannerAdLoadedEvent(i); });
    e.bannerLoadFailed.emplace_back([this](const MediationError& er) { BannerAdLoadFailedEvent(er); });
    e.interstitialReady.emplace_back([this](const MediationAdInfo& i) { InterstitialAdReadyEvent(i); });
    e.interstitialLoadFailed.emplace_back(
        [this](const MediationError& er) { InterstitialAdLoadFailedEvent(er); });
    e.interstitialShowFailed.emplace_back(
        [this](const MediationError& er, const MediationAdInfo& i) { InterstitialAdShowFailedEvent(er, i); });
    e.interstitialOpened.emplace_back([this](const MediationAdInfo& i) { InterstitialAdOpenedEvent(i); });
    e.interstitialClosed.emplace_back([this](const MediationAdInfo& i) { InterstitialAdClosedEvent(i); });
    e.rewardedVideoAvailable.emplace_back(
        [this](const MediationAdInfo& i) { RewardedVideoAdAvailableEvent(i); });
    e.rewardedVideoUnavailable.emplace_back([this] { RewardedVideoOnAdUnavailableEvent(); });
    e.rewardedVideoRewarded.emplace_back([this](const MediationPlacement& p, const MediationAdInfo& i) {
        RewardedVideoAdRewardedEvent(p, i);
    });
    e.rewardedVideoShowFailed.emplace_back([this](const MediationError& er, const MediationAdInfo& i) {
        RewardedVideoAdShowFailedEvent(er, i);
    });
    e.rewardedVideoOpened.emplace_back([this](const MediationAdInfo& i) { RewardedVideoAdOpenedEvent(i); });
    e.rewardedVideoClosed.emplace_back([this](const MediationAdInfo& i) { RewardedVideoAdClosedEvent(i); });
    e.rewardedVideoLoadFailed.emplace_back(
        [this](const MediationError& er) { RewardedVideoAdLoadFailedEvent(er); });
}

void MediationAdMng::Init() {
    // The handlers go in before init(), so a completion event raised during that call still
    // reaches them.
    subscribe();
    if (started_) {
        return;
    }
    // Raised before the call, so an Init reached again from one of the SDK's handlers does not
    // start it twice.
    started_ = true;
    sdk().init(appKey,
               {MediationAdUnit::Banner, MediationAdUnit::RewardedVideo, MediationAdUnit::Interstitial});
}

void MediationAdMng::SdkInitializationCompletedEvent() {
    Log::info("SdkInitializationCompletedEvent");
    // Ad loading begins here and not in Init, because the SDK has to be ready first. With no
    // common manager alive, nothing is loaded.
    if (CmnMng::mng != nullptr) {
        CmnMng::mng->LoadAds();
    }
}

// Accepts the two known placements; any other name changes nothing. loadType remembers which kind
// was asked for last, because the banner handlers use it to decide whether the common manager
// hears of the result.
void MediationAdMng::LoadBanner(const std::string& placement) {
    if (placement == bannerPlacementName) {
        // Set before the request, so a result reported during loadBanner is already matched to
        // this placement.
        loadType = "DefaultBanner";
        sdk().loadBanner(MediationBannerSize::Smart, MediationBannerPosition::Bottom, "DefaultBanner");
    }
    if (placement == rectanglePlacementName) {
        loadType = "Rectangle";
        sdk().loadBanner(MediationBannerSize::Rectangle, MediationBannerPosition::Bottom, "Rectangle");
    }
}

void MediationAdMng::DisplayBanner() {
    sdk().displayBanner();
}
void MediationAdMng::HideBanner() {
    sdk().hideBanner();
}
void MediationAdMng::DestroyBanner() {
    sdk().destroyBanner();
}
void MediationAdMng::LoadInterstitial() {
    sdk().loadInterstitial();
}

// Shows an interstitial only after a ready event has raised the flag. Otherwise it just asks for a
// load and shows nothing: the ready and load-failed handlers only update the flag, so the common
// manager gets no callback from that branch.
void MediationAdMng::ShowInterstitial() {
    if (interstitialIsReady) {
        // The pause this interstitial causes is not a player leaving the app.
        AppOpenAdMng::isBackground = true;
        sdk().showInterstitial(interstitialPlacementName);
    } else {
        sdk().loadInterstitial();
    }
}

void MediationAdMng::ShowRewardedVideo() {
    // Cleared before each show, so a reward earned from an earlier video is not paid again when
    // this one is closed early.
    rewardGetFlag = false;
    // As with the interstitial, the flag goes up before the show, since the pause may follow at
    // once; a failed show lowers it again.
    AppOpenAdMng::isBackground = true;
    sdk().showRewardedVideo(rewardedVideoPlacementName);
}

void MediationAdMng::BannerAdLoadedEvent(const MediationAdInfo& adInfo) {
    Log::info("BannerAdLoadedEvent: " + adInfo.text);
    // Only the default banner's results go to the common manager. After LoadBanner("Rectangle"),
    // loadType is "Rectangle" and the event is just logged.
    if (loadType == "DefaultBanner" && CmnMng::mng != nullptr) {
        CmnMng::mng->LoadedBannerAd();
    }
}

void MediationAdMng::BannerAdLoadFailedEvent(const MediationError& error) {
    Log::info("BannerAdLoadFailedEvent: " + error.description);
    if (loadType == "DefaultBanner" && CmnMng::mng != nullptr) {
        CmnMng::mng->FailedBannerAd();
    }
}

void MediationAdMng::InterstitialAdReadyEvent(const MediationAdInfo& adInfo) {
    Log::info("InterstitialAdReadyEvent: " + adInfo.text);
    interstitialIsReady = true;
}

void MediationAdMng::InterstitialAdLoadFailedEvent(const MediationError& error) {
    Log::info("InterstitialAdLoadFailedEvent: " + error.description);
    // With the flag down, the next ShowInterstitial asks for a new load instead of a show; nothing
    // is retried here.
    interstitialIsReady = false;
}

void MediationAdMng::InterstitialAdShowFailedEvent(const MediationError& error,
                                                   const MediationAdInfo& adInfo) {
    Log::info("InterstitialAdShowFailedEvent: " + adInfo.text + " / " + error.description);
    if (CmnMng::mng != nullptr) {
        CmnMng::mng->FailedInterstisial();
    }
    // No ad covered the app, so the mark that ShowInterstitial set is taken back.
    AppOpenAdMng::isBackground = false;
}

void MediationAdMng::InterstitialAdOpenedEvent(const MediationAdInfo& adInfo) {
    Log::info("InterstitialAdOpenedEvent: " + adInfo.text);
}

void MediationAdMng::InterstitialAdClosedEvent(const MediationAdInfo& adInfo) {
    Log::info("InterstitialAdClosedEvent: " + adInfo.text);
    // The next interstitial is requested as soon as this one closes, which gives it the time until
    // the next show to load.
    sdk().loadInterstitial();
    if (CmnMng::mng != nullptr) {
        CmnMng::mng->CloseInterstitial();
    }
}

void MediationAdMng::RewardedVideoAdAvailableEvent(const MediationAdInfo& adInfo) {
    Log::info("RewardedVideoAvailabilityChangedEvent: " + adInfo.text);
    // The flag is static, so it is kept even while no common manager exists.
    CmnMng::RewardVideoIsReady = true;
}

void MediationAdMng::RewardedVideoOnAdUnavailableEvent() {
    Log::info("RewardedVideoOnAdUnavailable");
    CmnMng::RewardVideoIsReady = false;
}

void MediationAdMng::RewardedVideoAdOpenedEvent(const MediationAdInfo& adInfo) {
    Log::info("RewardedVideoAdOpenedEvent: " + adInfo.text);
}

void MediationAdMng::RewardedVideoAdRewardedEvent(const MediationPlacement& placement,
                                                  const MediationAdInfo& adInfo) {
    Log::info("RewardedVideoAdRewardedEvent: " + adInfo.text + " / " + placement.placementName);
    // Only noted here; the reward is handed out by the close handler.
    rewardGetFlag = true;
}

void MediationAdMng::RewardedVideoAdClosedEvent(const MediationAdInfo& adInfo) {
    Log::info("RewardedVideoAdClosedEvent: " + adInfo.text);
    // A video that was rewarded has the flag at true and leads to GetReward. One closed early
    // still has the false set by ShowRewardedVideo and gives nothing.
    if (rewardGetFlag && CmnMng::mng != nullptr) {
        CmnMng::mng->GetReward();
    }
}

void MediationAdMng::RewardedVideoAdShowFailedEvent(const MediationError& error,
                                                    const MediationAdInfo& adInfo) {
    Log::info("RewardedVideoAdShowFailedEvent: " + adInfo.text + " / " + error.description);
    if (CmnMng::mng != nullptr) {
        CmnMng::mng->FailedRewardVideo();
    }
    AppOpenAdMng::isBackground = false;
}

void MediationAdMng::RewardedVideoAdLoadFailedEvent(const MediationError& error) {
    // Availability is not touched here: RewardVideoIsReady follows the available and unavailable
    // events alone.
    Log::info("RewardedVideoAdLoadFailedEvent: " + error.description);
}

} // namespace qb
