// The app's one client of the mobile-ads SDK: consent at start-up, the SDK's start and the app-open ad.
#pragma once

#include "platform/core/Component.h"
#include "platform/services/ads/MobileAdsSdk.h"

#include <memory>
#include <optional>
#include <string>

namespace qb {

// The app's one client of the mobile-ads SDK and its consent service: consent at start-up, the SDK's
// initialisation, and the app-open ad shown when the player comes back to the app.
class AppOpenAdMng final : public Component {
  public:
    AppOpenAdMng() = default;
    // A scene torn down as a whole frees its objects without onDestroy: `mng` must not outlive this.
    ~AppOpenAdMng() override;
    AppOpenAdMng(const AppOpenAdMng&) = delete;
    AppOpenAdMng& operator=(const AppOpenAdMng&) = delete;
    AppOpenAdMng(AppOpenAdMng&&) = delete;
    AppOpenAdMng& operator=(AppOpenAdMng&&) = delete;

    static AppOpenAdMng* mng; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

    std::string AppOpenId;
    ConsentRequestParameters consentParams;
    double TIMEOUT = 4.0 * 60.0 * 60.0;          // seconds
    double expireTime = 0.0;                     // on the SDK's local clock
    static std::shared_ptr<AppOpenAd> appOpenAd; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
    bool isInitialized = false;
    bool willShow = false;
    static bool isBackground; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

    void onEnable() override;
    void onPause(bool paused) override;
    void onDestroy() override;
    [[nodiscard]] const char* typeName() const override { return "AppOpenAdMng"; }

    void Init();
    void OnConsentInfoUpdated(const std::optional<AdError>& consentError);
    void InitAppOpen();
    void RequestAppOpen();
    void RegisterAppOpenEventHandlers(const std::shared_ptr<AppOpenAd>& ad);
    void ShowAppOpenAd();
    void LogResponseInfo();
    void OnAppStateChanged(AppState state);

    static void resetStatics();

  private:
    MobileAdsSdk& sdk();
    void OnConsentFormDismissed(const std::optional<AdError>& formError);
    void chainStopped();
    int appStateHandle_ = 0;
    bool consentStarted_ = false;
    bool appOpenStarted_ = false;
    // The SDK keeps this manager's handlers (the ad's among them, which outlives it); each one holds a weak
    // handle of this and does nothing once the manager is destroyed.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace qb
