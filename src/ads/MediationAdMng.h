// The app's one client of the ad-mediation SDK: privacy metadata, start-up, banner and full-screen ads.
#pragma once

#include "platform/core/Component.h"
#include "platform/services/ads/MediationSdk.h"

#include <string>

namespace qb {

// The app's one client of the ad-mediation SDK: privacy metadata, start-up, the bottom banner, the
// interstitial cycle and the rewarded video.
class MediationAdMng final : public Component {
  public:
    MediationAdMng() = default;
    // A scene torn down as a whole frees its objects without onDestroy: `mng` must not outlive this.
    ~MediationAdMng() override;
    MediationAdMng(const MediationAdMng&) = delete;
    MediationAdMng& operator=(const MediationAdMng&) = delete;
    MediationAdMng(MediationAdMng&&) = delete;
    MediationAdMng& operator=(MediationAdMng&&) = delete;

    static MediationAdMng* mng; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

    std::string appKey;
    static const std::string bannerPlacementName;
    static const std::string rectanglePlacementName;
    std::string interstitialPlacementName = "DefaultInterstitial";
    std::string rewardedVideoPlacementName = "DefaultRewardedVideo";
    std::string loadType;
    bool interstitialIsReady = false;
    bool rewardGetFlag = false;

    void onEnable() override;
    void onPause(bool paused) override;
    void onDestroy() override;
    [[nodiscard]] const char* typeName() const override { return "MediationAdMng"; }

    void Init();
    void LoadBanner(const std::string& placement);
    void DisplayBanner();
    void HideBanner();
    void DestroyBanner();
    void LoadInterstitial();
    void ShowInterstitial();
    void ShowRewardedVideo();

    void SdkInitializationCompletedEvent();
    void BannerAdLoadedEvent(const MediationAdInfo& adInfo);
    void BannerAdLoadFailedEvent(const MediationError& error);
    void InterstitialAdReadyEvent(const MediationAdInfo& adInfo);
    void InterstitialAdLoadFailedEvent(const MediationError& error);
    void InterstitialAdShowFailedEvent(const MediationError& error, const MediationAdInfo& adInfo);
    void InterstitialAdOpenedEvent(const MediationAdInfo& adInfo);
    void InterstitialAdClosedEvent(const MediationAdInfo& adInfo);
    void RewardedVideoAdAvailableEvent(const MediationAdInfo& adInfo);
    void RewardedVideoOnAdUnavailableEvent();
    void RewardedVideoAdRewardedEvent(const MediationPlacement& placement, const MediationAdInfo& adInfo);
    void RewardedVideoAdShowFailedEvent(const MediationError& error, const MediationAdInfo& adInfo);
    void RewardedVideoAdOpenedEvent(const MediationAdInfo& adInfo);
    void RewardedVideoAdClosedEvent(const MediationAdInfo& adInfo);
    void RewardedVideoAdLoadFailedEvent(const MediationError& error);

    static void resetStatics();

  private:
    MediationSdk& sdk();
    void subscribe();
    bool subscribed_ = false;
    bool started_ = false;
};

} // namespace qb
