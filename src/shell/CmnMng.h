// The app-wide manager: the device identifier, the process lock, the back key and the clean-up on quitting.
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace qb {

// The app-wide manager: device identifier, the process lock, the back key and the quit clean-up.
// Its advertising operations live with the ads.
class CmnMng final : public Component {
  public:
    CmnMng() = default;
    // A scene torn down as a whole frees its objects without onDestroy: `mng` must not outlive this.
    ~CmnMng() override;
    CmnMng(const CmnMng&) = delete;
    CmnMng& operator=(const CmnMng&) = delete;
    CmnMng(CmnMng&&) = delete;
    CmnMng& operator=(CmnMng&&) = delete;

    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): class-wide by design
    static CmnMng* mng;
    static std::string UUID;
    static bool processFlag;
    static int InstCnt;
    static int InstWaitCnt;
    static bool RewardVideoIsReady;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    bool AdInitFlag = false;
    // The ad networks were started; later start-up calls change nothing.
    bool adsStarted = false;

    void onEnable() override;
    void start() override;
    void update(float dt) override;
    void onQuit() override;
    void onDestroy() override;
    [[nodiscard]] const char* typeName() const override { return "CmnMng"; }

    void makeUUIDmock();
    // Quits the app at once, with the quit clean-up.
    void quitApp();

    // Advertising (see the ads subsystem).
    void AdInit();
    void InitializedAds();
    void LoadAds();
    void ShowBannerAd();
    void LoadedBannerAd();
    void FailedBannerAd();
    void HideBannerAd();
    void ShowRectangleAd();
    void HideRectangleAd();
    void ShowAppOpen();
    void ShowInterstitial();
    void CloseInterstitial();
    void FailedInterstisial();
    void FailedRewardVideo();
    void GetReward();
    // The consent chain ended without ads: the run goes on with none.
    void AdsUnavailable();

    static void resetStatics();

  private:
    void cleanUpShareCache();
    bool cleaned_ = false;
};

} // namespace qb
