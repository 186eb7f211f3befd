// The mobile-ads SDK's interface: its consent service, app-open ads and app-state notifier.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qb {

class Engine;

struct AdError {
    int code = 0;
    std::string message;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

enum class ChildDirectedTreatment { Unspecified, True, False };
enum class MaxAdContentRating { Unspecified, G, PG, T, MA };

struct RequestConfiguration {
    ChildDirectedTreatment tagForChildDirectedTreatment = ChildDirectedTreatment::Unspecified;
    MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;
};

struct AdRequest {};

struct AdValue {
    std::int64_t value = 0;
    std::string currencyCode;
};

enum class AppState { Foreground, Background };
// The state's name as the SDK gives it.
const char* appStateName(AppState state);

// A loaded app-open ad: the SDK's handle plus its event lists.
struct AppOpenAd {
    template <class... A> using List = std::vector<std::function<void(A...)>>;

    int id = 0;
    List<const AdValue&> onAdPaid;
    List<> onAdImpressionRecorded;
    List<> onAdClicked;
    List<> onAdFullScreenContentOpened;
    List<> onAdFullScreenContentClosed;
    List<const AdError&> onAdFullScreenContentFailed;

    template <class... A, class... V> static void raise(const List<A...>& list, const V&... values) {
        const auto copy = list;
        for (const auto& handler : copy) {
            handler(values...);
        }
    }
};

// The mobile-ads SDK with its consent service and app-state notifier. Completions and events come on the
// main thread, from the frame loop.
class MobileAdsSdk {
  public:
    using ErrorCallback = std::function<void(const std::optional<AdError>&)>;
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, const std::optional<AdError>&)>;

    MobileAdsSdk() = default;
    virtual ~MobileAdsSdk() = default;
    MobileAdsSdk(const MobileAdsSdk&) = delete;
    MobileAdsSdk& operator=(const MobileAdsSdk&) = delete;
    MobileAdsSdk(MobileAdsSdk&&) = delete;
    MobileAdsSdk& operator=(MobileAdsSdk&&) = delete;

    virtual void attach(Engine& engine) = 0;
    virtual void setRaiseAdEventsOnMainThread(bool onMainThread) = 0;
    virtual void setRequestConfiguration(const RequestConfiguration& configuration) = 0;

    // Consent service.
    virtual void updateConsentInfo(const ConsentRequestParameters& parameters, ErrorCallback done) = 0;
    virtual void loadAndShowConsentFormIfRequired(ErrorCallback done) = 0;
    [[nodiscard]] virtual bool canRequestAds() const = 0;

    virtual void initialize(std::function<void()> done) = 0;

    virtual void loadAppOpenAd(const std::string& adUnitId, const AdRequest& request, LoadCallback done) = 0;
    [[nodiscard]] virtual bool canShowAd(const AppOpenAd& ad) const = 0;
    virtual void show(AppOpenAd& ad) = 0;
    virtual void destroy(AppOpenAd& ad) = 0;
    [[nodiscard]] virtual std::string responseInfo(const AppOpenAd& ad) const = 0;

    // App-state notifier; returns a handle for unsubscribing.
    virtual int subscribeAppState(std::function<void(AppState)> handler) = 0;
    virtual void unsubscribeAppState(int handle) = 0;

    // The device's local clock, in seconds.
    [[nodiscard]] virtual double localTime() const = 0;
};

} // namespace qb
