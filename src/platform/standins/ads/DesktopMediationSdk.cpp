// The mediation stand-in's start-up, placeholder banner, interstitial and rewarded video, and their events.
#include "platform/standins/ads/DesktopMediationSdk.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/standins/ads/AdButton.h"
#include "platform/standins/ads/AdFullScreen.h"
#include "platform/standins/ads/AdSdkHost.h"
#include "platform/standins/ads/AdStandInConfig.h"

namespace qb {

namespace {

// Plays the part of an ad-mediation SDK on the desktop. A load or show request is recorded, then
// its outcome is posted to queue_, which frame() steps, so the app hears results through events_
// on a later step and not inside its own call. The scripted options decide between success and
// failure. Banners live beside the game, while interstitials and rewarded videos share one
// full-screen slot, fullScreenKind_, and pause the app until closeFullScreen() frees it. attach()
// has to come first, because the queued work creates its placeholders through engine_.
const MediationError noFill{509, "No ads to show"};
const MediationError loadFailed{510, "Load failed (stand-in)"};
const MediationError showFailed{520, "Show failed (stand-in)"};
// Shares code 509 with noFill, so only the text tells "nothing loaded yet" from "the load found no
// ad".
const MediationError notReady{509, "No ads to show: none is ready"};

const char* unitName(MediationAdUnit u) {
    switch (u) {
    case MediationAdUnit::Banner:
        return "banner";
    case MediationAdUnit::RewardedVideo:
        return "rewardedVideo";
    case MediationAdUnit::Interstitial:
        return "interstitial";
    }
    return "?";
}

} // namespace

MediationAdInfo DesktopMediationSdk::info(const std::string& what) {
    return {"stand-in " + what};
}

void DesktopMediationSdk::attach(Engine& engine) {
    // Attaching the same engine again must not create a second host, which would step the queue
    // twice per frame.
    if (engine_ == &engine) {
        return;
    }
    engine_ = &engine;
    queue_.wake = [this](double delay) { engine_->scene().requestFrameIn(delay); };
    // Options given to the constructor win over a source; with neither, the struct's defaults stay
    // in force.
    if (!explicitOptions_ && optionsSource_) {
        options_ = adStandInOptionsOf(optionsSource_());
    }
    AdSdkHost& host = AdSdkHost::create(engine, "MediationSdkHost");
    host.onFrame = [this](float dt) { frame(dt); };
}

void DesktopMediationSdk::frame(float dt) {
    // Stepping comes first, so the wake-up requested below takes account of events that this step
    // has just posted.
    queue_.step(dt);
    if (!queue_.empty()) {
        // Events still to come: an idle host wakes for the next one.
        engine_->scene().requestFrameIn(queue_.secondsUntilNext());
    }
    placeBanner();
    placeCloseButton();
}

void DesktopMediationSdk::setMetaData(const std::string& key, const std::string& value) {
    metaData.emplace_back(key, value);
}

void DesktopMediationSdk::init(const std::string& appKey, const std::vector<MediationAdUnit>& adUnits) {
    std::string units;
    for (MediationAdUnit u : adUnits) {
        // The separator goes in before each name but the first: Banner and Interstitial are
        // recorded as "init banner,interstitial".
        units += units.empty() ? "" : ",";
        units += unitName(u);
    }
    calls.push_back("init " + units);
    initAppKey = appKey;
    initAdUnits = adUnits;
    // A repeated init is recorded and replaces the stored key and units, but raises no second
    // completion event.
    if (initialised_) {
        return;
    }
    initialised_ = true;
    for (MediationAdUnit u : adUnits) {
        rewardedUnit_ = rewardedUnit_ || u == MediationAdUnit::RewardedVideo;
    }
    // Without completion no rewarded load starts either, so showRewardedVideo() keeps answering
    // notReady.
    if (!options_.mediationInitCompletes) {
        return;
    }
    // Rewarded videos load by themselves once start-up completes. With the default delays the
    // first is available after about 0.5 + 0.3 = 0.8 seconds.
    queue_.post(options_.initDelay, [this] {
        MediationEvents::raise(events_.sdkInitializationCompleted);
        if (rewardedUnit_) {
            startRewardedLoad();
        }
    });
}

void DesktopMediationSdk::onApplicationPause(bool paused) {
    calls.emplace_back(paused ? "pause true" : "pause false");
}

void DesktopMediationSdk::loadBanner(MediationBannerSize size, MediationBannerPosition /*position*/,
                                     const std::string& placement) {
    const bool rectangle = size == MediationBannerSize::Rectangle;
    calls.push_back(std::string("loadBanner ") + (rectangle ? "rectangle " : "smart ") + placement);
    // Each load takes a number and its result counts only while that number is the latest. If load
    // 2 starts before load 1 has finished, the first result finds bannerLoad_ at 2 and ends
    // without an event.
    const long load = ++bannerLoad_;
    queue_.post(options_.loadDelay, [this, load, rectangle, placement] {
        if (load != bannerLoad_) {
            return;
        }
        // A failed load returns before the old banner is touched, so a banner already on screen
        // stays. With fill off the error is noFill, even if the load failure is scripted as well.
        if (!options_.fill || options_.bannerLoadFails) {
            MediationEvents::raise(events_.bannerLoadFailed, options_.fill ? loadFailed : noFill);
            return;
        }
        if (banner_ != nullptr && engine_->scene().isAlive(banner_)) {
            engine_->scene().destroy(banner_);
        }
        banner_ = engine_->instantiate(rectangle ? "AdRectangle" : "AdBanner");
        if (banner_ != nullptr) {
            // Both sizes get the same object name, so a lookup by name works whichever template
            // was used.
            banner_->name = "AdBanner";
        }
        placeBanner();
        MediationEvents::raise(events_.bannerLoaded,
                               info((rectangle ? "rectangle " : "banner ") + placement));
    });
}

void DesktopMediationSdk::placeBanner() {
    // The scene may have destroyed the object in the meantime, so the pointer is checked with
    // isAlive() before use and dropped once stale.
    if (banner_ == nullptr || engine_ == nullptr || !engine_->scene().isAlive(banner_)) {
        banner_ = nullptr;
        return;
    }
    // Bottom of the screen, whatever its height.
    const float bottom = -engine_->scene().camera().orthoSize;
    // The position is that of the banner's centre, hence the half height: with orthoSize 5 and a
    // banner 1 unit high, y is -5 + 0.5 = -4.5. Repeating this each frame keeps it at the edge
    // when the camera's size changes.
    banner_->localPosition.y = bottom + banner_->size.y * 0.5F;
}

void DesktopMediationSdk::placeCloseButton() {
    if (fullScreen_ == nullptr || engine_ == nullptr || !engine_->scene().isAlive(fullScreen_)) {
        fullScreen_ = nullptr;
        return;
    }
    AdFullScreen::placeTopButtons(engine_->scene().camera(), *fullScreen_);
}

void DesktopMediationSdk::displayBanner() {
    calls.emplace_back("displayBanner");
    // Acts only on a banner that has already loaded; a call made earlier is recorded but not
    // remembered for the load still under way.
    if (banner_ != nullptr && engine_->scene().isAlive(banner_)) {
        banner_->setActive(true);
    }
}

void DesktopMediationSdk::hideBanner() {
    calls.emplace_back("hideBanner");
    if (banner_ != nullptr && engine_->scene().isAlive(banner_)) {
        // The object is kept, so displayBanner() can bring it back without another load.
        banner_->setActive(false);
    }
}

void DesktopMediationSdk::destroyBanner() {
    calls.emplace_back("destroyBanner");
    // Voids a load still in the queue, which would otherwise bring up a banner after the app had
    // removed it.
    ++bannerLoad_;
    if (banner_ != nullptr && engine_->scene().isAlive(banner_)) {
        engine_->scene().destroy(banner_);
    }
    banner_ = nullptr;
}

void DesktopMediationSdk::loadInterstitial() {
    calls.emplace_back("loadInterstitial");
    // A second request during a load is recorded and joins the first, so the app gets one result
    // for both.
    if (interstitialLoading_) {
        return;
    }
    interstitialLoading_ = true;
    queue_.post(options_.loadDelay, [this] {
        interstitialLoading_ = false;
        if (!options_.fill || options_.interstitialLoadFails) {
            // A failed load also withdraws an interstitial that was ready from an earlier load.
            interstitialAvailable_ = false;
            MediationEvents::raise(events_.interstitialLoadFailed, options_.fill ? loadFailed : noFill);
            return;
        }
        interstitialAvailable_ = true;
        MediationEvents::raise(events_.interstitialReady, info("interstitial"));
    });
}

// Creates the full-screen object, connects its close button to closeFullScreen() and places the
// button at once, before the first frame() that would do so. Returns null when the template can't
// be instantiated.
SceneObject* DesktopMediationSdk::showPlaceholder(const char* templateName) {
    fullScreen_ = engine_->instantiate(templateName);
    if (fullScreen_ == nullptr) {
        return nullptr;
    }
    fullScreen_->name = templateName;
    if (SceneObject* close = fullScreen_->findDescendant("AdCloseBtn")) {
        if (auto* button = close->getComponent<AdButton>()) {
            button->onTapped = [this] { closeFullScreen(); };
        }
    }
    placeCloseButton();
    return fullScreen_;
}

void DesktopMediationSdk::showInterstitial(const std::string& placement) {
    calls.push_back("showInterstitial " + placement);
    const bool canShow = interstitialAvailable_ && fullScreenKind_ == FullScreen::None;
    if (!canShow || options_.interstitialShowFails) {
        // Not being ready takes precedence over a scripted failure: the app gets 509 with nothing
        // loaded and 520 with an ad ready. A failed show does not use up the loaded ad.
        const MediationError error = canShow ? showFailed : notReady;
        queue_.post(0.0F, [this, error] {
            MediationEvents::raise(events_.interstitialShowFailed, error, info("interstitial"));
        });
        return;
    }
    // A shown interstitial is used up; the app loads the next one.
    interstitialAvailable_ = false;
    // The slot is taken now and not in the queued step, so a second show request made before the
    // ad opens is refused.
    fullScreenKind_ = FullScreen::Interstitial;
    queue_.post(0.0F, [this] {
        showPlaceholder("AdInterstitial");
        AdFullScreen::pauseApp(*engine_, true);
        MediationEvents::raise(events_.interstitialOpened, info("interstitial"));
    });
}

// Called after start-up and again after each rewarded video closes; the app has no call of its own
// for it. A failed load is not retried.
void DesktopMediationSdk::startRewardedLoad() {
    queue_.post(options_.loadDelay, [this] {
        if (!options_.fill || options_.rewardedLoadFails) {
            MediationEvents::raise(events_.rewardedVideoLoadFailed, options_.fill ? loadFailed : noFill);
            return;
        }
        rewardedAvailable_ = true;
        MediationEvents::raise(events_.rewardedVideoAvailable, info("rewarded video"));
    });
}

void DesktopMediationSdk::showRewardedVideo(const std::string& placement) {
    calls.push_back("showRewardedVideo " + placement);
    const bool canShow = rewardedAvailable_ && fullScreenKind_ == FullScreen::None;
    if (!canShow || options_.rewardedShowFails) {
        const MediationError error = canShow ? showFailed : notReady;
        queue_.post(0.0F, [this, error] {
            MediationEvents::raise(events_.rewardedVideoShowFailed, error, info("rewarded video"));
        });
        return;
    }
    rewardedAvailable_ = false;
    fullScreenKind_ = FullScreen::RewardedVideo;
    rewardedPlacement_ = placement;
    queue_.post(0.0F, [this] {
        // Time on screen counts from the opening, not from the app's request.
        rewardedShownAt_ = queue_.time();
        showPlaceholder("AdRewardedVideo");
        AdFullScreen::pauseApp(*engine_, true);
        MediationEvents::raise(events_.rewardedVideoOpened, info("rewarded video"));
        MediationEvents::raise(events_.rewardedVideoUnavailable);
    });
}

void DesktopMediationSdk::closeFullScreen() {
    // A second close finds the slot already free and does nothing, so the closing events are not
    // raised twice.
    if (fullScreenKind_ == FullScreen::None || engine_ == nullptr) {
        return;
    }
    const FullScreen kind = fullScreenKind_;
    fullScreenKind_ = FullScreen::None;
    if (fullScreen_ != nullptr && engine_->scene().isAlive(fullScreen_)) {
        engine_->scene().destroy(fullScreen_);
    }
    fullScreen_ = nullptr;
    // The pause is lifted before the queued closing event reaches the app.
    AdFullScreen::pauseApp(*engine_, false);
    if (kind == FullScreen::Interstitial) {
        queue_.post(0.0F,
                    [this] { MediationEvents::raise(events_.interstitialClosed, info("interstitial")); });
        return;
    }
    // Decided at the moment of closing. With rewardAfter at 1.0, a video opened at 12.0 and closed
    // at 12.6 earns nothing, while closing at 13.0 earns the reward, as the limit itself counts.
    const bool rewarded = queue_.time() - rewardedShownAt_ >= static_cast<double>(options_.rewardAfter);
    // Copied into the event, since a later show overwrites rewardedPlacement_.
    const std::string placement = rewardedPlacement_;
    queue_.post(0.0F, [this, rewarded, placement] {
        // The reward is raised before the close, so an app that resumes on the close event already
        // knows the result.
        if (rewarded) {
            MediationEvents::raise(events_.rewardedVideoRewarded, MediationPlacement{"Reward", 1, placement},
                                   info("rewarded video"));
        }
        MediationEvents::raise(events_.rewardedVideoClosed, info("rewarded video"));
        startRewardedLoad();
    });
}

} // namespace qb
