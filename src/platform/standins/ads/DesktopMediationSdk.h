// The desktop stand-in of the ad-mediation SDK: placeholder banners and full-screen ads, scripted outcomes.
#pragma once

#include "platform/services/ads/MediationSdk.h"
#include "platform/standins/ads/AdEventQueue.h"
#include "platform/standins/ads/AdStandInConfig.h"

#include <string>
#include <utility>
#include <vector>

namespace qb {

class SceneObject;

// The desktop stand-in of the ad-mediation SDK: placeholder banner at the bottom, placeholder full-screen
// interstitial and rewarded video with a close button, scripted outcomes. It records every call.
class DesktopMediationSdk final : public MediationSdk {
  public:
    // Without options or a source, the stand-in behaves as the defaults say.
    DesktopMediationSdk() = default;
    explicit DesktopMediationSdk(AdStandInOptions options)
        : options_(std::move(options)), explicitOptions_(true) {}
    // Reads the options from `source` when attached, so the run's configuration is the one in force then.
    explicit DesktopMediationSdk(AdStandInOptionsSource source) : optionsSource_(std::move(source)) {}

    void attach(Engine& engine) override;
    void setMetaData(const std::string& key, const std::string& value) override;
    MediationEvents& events() override { return events_; }
    void init(const std::string& appKey, const std::vector<MediationAdUnit>& adUnits) override;
    void onApplicationPause(bool paused) override;
    void loadBanner(MediationBannerSize size, MediationBannerPosition position,
                    const std::string& placement) override;
    void displayBanner() override;
    void hideBanner() override;
    void destroyBanner() override;
    void loadInterstitial() override;
    void showInterstitial(const std::string& placement) override;
    void showRewardedVideo(const std::string& placement) override;

    // What the app did, for tests and the log of a scripted run.
    std::vector<std::pair<std::string, std::string>> metaData;
    std::vector<std::string> calls;
    std::string initAppKey;
    std::vector<MediationAdUnit> initAdUnits;

    AdStandInOptions& options() { return options_; }
    [[nodiscard]] bool interstitialAvailable() const { return interstitialAvailable_; }
    // Closes the full-screen placeholder as its close button does.
    void closeFullScreen();

  private:
    enum class FullScreen { None, Interstitial, RewardedVideo };
    void frame(float dt);
    void placeBanner();
    void placeCloseButton();
    void startRewardedLoad();
    SceneObject* showPlaceholder(const char* templateName);
    [[nodiscard]] static MediationAdInfo info(const std::string& what);

    Engine* engine_ = nullptr;
    AdStandInOptions options_;
    bool explicitOptions_ = false;
    AdStandInOptionsSource optionsSource_;
    MediationEvents events_;
    AdEventQueue queue_;
    bool initialised_ = false;
    SceneObject* banner_ = nullptr;
    SceneObject* fullScreen_ = nullptr;
    FullScreen fullScreenKind_ = FullScreen::None;
    long bannerLoad_ = 0; // a destroy or a newer load makes an older load's result void
    bool interstitialAvailable_ = false;
    bool interstitialLoading_ = false;
    bool rewardedAvailable_ = false;
    bool rewardedUnit_ = false;
    double rewardedShownAt_ = 0.0;
    std::string rewardedPlacement_;
};

} // namespace qb
