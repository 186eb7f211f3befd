// The ad-mediation SDK's interface: banners, interstitials, rewarded videos and the events it raises.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qb {

class Engine;

// What the ad-mediation SDK hands to its event handlers.
struct MediationAdInfo {
    std::string text; // the SDK's text form of the ad; empty when it passes none
};
struct MediationError {
    int code = 0;
    std::string description;
};
struct MediationPlacement {
    std::string rewardName;
    int rewardAmount = 0;
    std::string placementName;
};

// Metadata keys the SDK defines for the settings of the networks it mediates.
struct MediationMetaKeys {
    static constexpr const char* mobileAdsChildDirected = "mobileads_child_directed_treatment";
    static constexpr const char* mobileAdsUnderAgeOfConsent = "mobileads_under_age_of_consent";
    static constexpr const char* mobileAdsMaxContentRating = "mobileads_max_ad_content_rating";
    static constexpr const char* secondNetworkAgeRestrictedUser = "second_network_age_restricted_user";
};

enum class MediationAdUnit { Banner, RewardedVideo, Interstitial };
enum class MediationBannerSize { Smart, Rectangle };
enum class MediationBannerPosition { Bottom };

// The SDK's events. Subscribing appends a handler, as the SDK's own event lists do.
struct MediationEvents {
    template <class... A> using List = std::vector<std::function<void(A...)>>;

    List<> sdkInitializationCompleted;
    List<const MediationAdInfo&> bannerLoaded;
    List<const MediationError&> bannerLoadFailed;
    List<const MediationAdInfo&> interstitialReady;
    List<const MediationError&> interstitialLoadFailed;
    List<const MediationError&, const MediationAdInfo&> interstitialShowFailed;
    List<const MediationAdInfo&> interstitialOpened;
    List<const MediationAdInfo&> interstitialClosed;
    List<const MediationAdInfo&> rewardedVideoAvailable;
    List<> rewardedVideoUnavailable;
    List<const MediationPlacement&, const MediationAdInfo&> rewardedVideoRewarded;
    List<const MediationError&, const MediationAdInfo&> rewardedVideoShowFailed;
    List<const MediationAdInfo&> rewardedVideoOpened;
    List<const MediationAdInfo&> rewardedVideoClosed;
    List<const MediationError&> rewardedVideoLoadFailed;

    template <class... A, class... V> static void raise(const List<A...>& list, const V&... values) {
        // A handler may subscribe more; only the ones present when the event came are called.
        const auto copy = list;
        for (const auto& handler : copy) {
            handler(values...);
        }
    }
};

// The ad-mediation SDK. Its events are queued and delivered on the main thread in the frame loop, never from
// inside the call that caused them.
class MediationSdk {
  public:
    MediationSdk() = default;
    virtual ~MediationSdk() = default;
    MediationSdk(const MediationSdk&) = delete;
    MediationSdk& operator=(const MediationSdk&) = delete;
    MediationSdk(MediationSdk&&) = delete;
    MediationSdk& operator=(MediationSdk&&) = delete;

    // The SDK runs its work and delivers its events from the frame loop of this engine.
    virtual void attach(Engine& engine) = 0;
    virtual void setMetaData(const std::string& key, const std::string& value) = 0;
    virtual MediationEvents& events() = 0;
    virtual void init(const std::string& appKey, const std::vector<MediationAdUnit>& adUnits) = 0;
    virtual void onApplicationPause(bool paused) = 0;
    virtual void loadBanner(MediationBannerSize size, MediationBannerPosition position,
                            const std::string& placement) = 0;
    virtual void displayBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void destroyBanner() = 0;
    virtual void loadInterstitial() = 0;
    virtual void showInterstitial(const std::string& placement) = 0;
    virtual void showRewardedVideo(const std::string& placement) = 0;
};

} // namespace qb
