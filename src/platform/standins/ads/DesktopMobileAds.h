// The desktop stand-in of the mobile-ads SDK: a consent form, a placeholder app-open ad, app-state events.
#pragma once

#include "platform/services/ads/MobileAdsSdk.h"
#include "platform/standins/ads/AdEventQueue.h"
#include "platform/standins/ads/AdStandInConfig.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qb {

class SceneObject;

// The desktop stand-in of the mobile-ads SDK and its consent service: a consent form in the window in the
// system language, a full-screen placeholder app-open ad, an app-state notifier fed by the window's focus
// and minimise events, a local clock that tests can move, scripted outcomes. It records every call.
class DesktopMobileAds final : public MobileAdsSdk {
  public:
    DesktopMobileAds() = default;
    explicit DesktopMobileAds(AdStandInOptions options)
        : options_(std::move(options)), explicitOptions_(true) {}
    // Reads the options from `source` when attached, so the run's configuration is the one in force then.
    explicit DesktopMobileAds(AdStandInOptionsSource source) : optionsSource_(std::move(source)) {}

    void attach(Engine& engine) override;
    void setRaiseAdEventsOnMainThread(bool onMainThread) override;
    void setRequestConfiguration(const RequestConfiguration& configuration) override;
    void updateConsentInfo(const ConsentRequestParameters& parameters, ErrorCallback done) override;
    void loadAndShowConsentFormIfRequired(ErrorCallback done) override;
    [[nodiscard]] bool canRequestAds() const override { return permitted_; }
    void initialize(std::function<void()> done) override;
    void loadAppOpenAd(const std::string& adUnitId, const AdRequest& request, LoadCallback done) override;
    [[nodiscard]] bool canShowAd(const AppOpenAd& ad) const override;
    void show(AppOpenAd& ad) override;
    void destroy(AppOpenAd& ad) override;
    [[nodiscard]] std::string responseInfo(const AppOpenAd& ad) const override;
    int subscribeAppState(std::function<void(AppState)> handler) override;
    void unsubscribeAppState(int handle) override;
    [[nodiscard]] double localTime() const override;

    // What the app did, for tests.
    bool raiseOnMainThread = false;
    std::vector<RequestConfiguration> requestConfigurations;
    std::vector<ConsentRequestParameters> consentRequests;
    std::vector<std::string> calls;
    [[nodiscard]] std::size_t appStateSubscribers() const { return appState_.size(); }

    AdStandInOptions& options() { return options_; }
    // Moves the local clock on, as hours passing outside the app would.
    void advanceClock(double seconds) { clockOffset_ += seconds; }
    // Answers the consent form or closes the app-open placeholder, as their buttons do.
    void answerConsent(bool agree);
    void closeAppOpen();

  private:
    struct Held {
        bool shown = false;
        bool destroyed = false;
    };
    void frame(float dt);
    void appPaused(bool paused);
    void placeTopButtons(SceneObject* screen) const;
    void wireButton(SceneObject* screen, const char* name, std::function<void()> action);

    Engine* engine_ = nullptr;
    AdStandInOptions options_;
    bool explicitOptions_ = false;
    AdStandInOptionsSource optionsSource_;
    AdEventQueue queue_;
    bool permitted_ = false;
    bool initialised_ = false;
    ErrorCallback formDone_;
    SceneObject* form_ = nullptr;
    SceneObject* appOpen_ = nullptr;
    std::shared_ptr<AppOpenAd> showing_;
    std::map<int, Held> ads_;
    int nextAd_ = 0;
    std::map<int, std::function<void(AppState)>> appState_;
    int nextHandle_ = 0;
    double clockOffset_ = 0.0;
    std::vector<std::shared_ptr<AppOpenAd>> loaded_;
};

} // namespace qb
