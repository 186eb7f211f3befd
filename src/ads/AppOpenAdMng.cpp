// The consent chain, the SDK's start, and loading, showing and expiring the app-open ad on a return.
#include "ads/AppOpenAdMng.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/ads/MobileAdsSdk.h"
#include "shell/AppConfig.h"
#include "shell/CmnMng.h"

namespace qb {

// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): class-wide by design
AppOpenAdMng* AppOpenAdMng::mng = nullptr;
// Class-wide, so onDestroy leaves a loaded ad in place; the next RequestAppOpen destroys it before
// it loads another.
std::shared_ptr<AppOpenAd> AppOpenAdMng::appOpenAd;
// While this is true, a pause does not set willShow, and the next change to the foreground asks
// for no ad and clears it.
bool AppOpenAdMng::isBackground = false;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

AppOpenAdMng::~AppOpenAdMng() {
    // Another instance may have taken over mng since, and its pointer must stay.
    if (mng == this) {
        mng = nullptr;
    }
}

void AppOpenAdMng::resetStatics() {
    mng = nullptr;
    appOpenAd = nullptr;
    isBackground = false;
}

MobileAdsSdk& AppOpenAdMng::sdk() {
    // onEnable makes sure there is one before the manager takes calls.
    MobileAdsSdk& s = *engine().service<MobileAdsSdk>();
    // Runs on each call, so attach must bear being repeated with the same engine.
    s.attach(engine());
    return s;
}

// Without an SDK this returns before mng is set, so callers that go through mng find null and
// never reach sdk(), which dereferences the service unchecked.
void AppOpenAdMng::onEnable() {
    if (engine().service<MobileAdsSdk>() == nullptr) {
        Log::error("AppOpenAdMng: this platform has no mobile-ads SDK; app-open ads stay off");
        return;
    }
    mng = this;
    // An id that is already set wins over the configured one.
    if (AppOpenId.empty()) {
        AppOpenId = AppConfig::of(engine()).AppOpenId;
    }
    consentParams = ConsentRequestParameters{};
    consentParams.tagForUnderAgeOfConsent = false;
    MobileAdsSdk& s = sdk();
    // The callbacks below change members and call CmnMng without a lock, so they count on arriving
    // on the main thread.
    s.setRaiseAdEventsOnMainThread(true);
    RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = ChildDirectedTreatment::True;
    configuration.maxAdContentRating = MaxAdContentRating::G;
    s.setRequestConfiguration(configuration);
}

void AppOpenAdMng::onDestroy() {
    // Zero means no subscription. A handle other than zero also shows that InitAppOpen got through
    // to the SDK, so sdk() can be called here.
    if (appStateHandle_ != 0) {
        sdk().unsubscribeAppState(appStateHandle_);
        appStateHandle_ = 0;
    }
    if (mng == this) {
        mng = nullptr;
    }
}

void AppOpenAdMng::Init() {
    Log::info("AppOpenAdMng Init");
    // The consent chain runs once per run.
    if (consentStarted_) {
        return;
    }
    // Set before the request, so a second Init cannot start another chain while the answer is
    // pending, nor after a failure.
    consentStarted_ = true;
    sdk().updateConsentInfo(consentParams,
                            [this, alive = std::weak_ptr<bool>(alive_)](const std::optional<AdError>& error) {
                                // The answer may come after the manager is gone, so the weak
                                // pointer to alive_ is tested before this is touched. The other
                                // callbacks that use this do the same.
                                if (!alive.expired()) {
                                    OnConsentInfoUpdated(error);
                                }
                            });
}

void AppOpenAdMng::OnConsentInfoUpdated(const std::optional<AdError>& consentError) {
    if (consentError) {
        Log::error(consentError->message);
        chainStopped();
        return;
    }
    sdk().loadAndShowConsentFormIfRequired(
        [this, alive = std::weak_ptr<bool>(alive_)](const std::optional<AdError>& formError) {
            if (!alive.expired()) {
                OnConsentFormDismissed(formError);
            }
        });
}

void AppOpenAdMng::OnConsentFormDismissed(const std::optional<AdError>& formError) {
    if (formError) {
        Log::error(formError->message);
        chainStopped();
        return;
    }
    // A form that closes without an error does not by itself mean that ads may be requested, so
    // the SDK is asked before it is started.
    if (!sdk().canRequestAds()) {
        chainStopped();
        return;
    }
    sdk().initialize([this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired()) {
            return;
        }
        // Set before CmnMng is told, so whatever it calls in turn already sees the SDK as ready.
        // Until then onPause ignores pauses and returns.
        isInitialized = true;
        if (CmnMng::mng != nullptr) {
            CmnMng::mng->InitializedAds();
        }
    });
}

// Reached from a failed consent update, a failed form or a refusal of ad requests. Together with
// InitializedAds it tells CmnMng how the chain ended.
void AppOpenAdMng::chainStopped() {
    // No ad network starts in this run; the child still gets to play.
    if (CmnMng::mng != nullptr) {
        CmnMng::mng->AdsUnavailable();
    }
}

void AppOpenAdMng::InitAppOpen() {
    Log::info("app open ad Init");
    if (appOpenStarted_) {
        return;
    }
    // Guards the subscription: a second one would run OnAppStateChanged twice for one change and
    // lose the first handle, which onDestroy needs.
    appOpenStarted_ = true;
    appStateHandle_ = sdk().subscribeAppState([this, alive = std::weak_ptr<bool>(alive_)](AppState state) {
        if (!alive.expired()) {
            OnAppStateChanged(state);
        }
    });
    RequestAppOpen();
}

// Replaces the current ad. The member stays null until the load answers, so a show in between
// takes the not-ready branch. A failed load leaves it null until this is called again.
void AppOpenAdMng::RequestAppOpen() {
    if (appOpenAd != nullptr) {
        Log::info("Destroying app open ad.");
        willShow = false;
        sdk().destroy(*appOpenAd);
        appOpenAd = nullptr;
    }
    Log::info("Loading the app open ad.");
    sdk().loadAppOpenAd(AppOpenId, AdRequest{},
                        [this, alive = std::weak_ptr<bool>(alive_)](std::shared_ptr<AppOpenAd> ad,
                                                                    const std::optional<AdError>& error) {
                            if (alive.expired()) {
                                return;
                            }
                            if (error || ad == nullptr) {
                                Log::error("app open ad failed to load an ad with error : " +
                                           (error ? error->message : std::string()));
                                return;
                            }
                            Log::info("App open ad loaded with response : " + sdk().responseInfo(*ad));
                            appOpenAd = ad;
                            // Life is counted from the moment the ad arrived, not from the
                            // request. ShowAppOpenAd compares with a strict less-than, so an ad is
                            // already too old at exactly expireTime.
                            expireTime = sdk().localTime() + TIMEOUT;
                            RegisterAppOpenEventHandlers(ad);
                        });
}

// Handlers are appended to the ad's lists, so call this once for each loaded ad or events are
// handled twice. The ones that only log do not use this and need no alive check.
void AppOpenAdMng::RegisterAppOpenEventHandlers(const std::shared_ptr<AppOpenAd>& ad) {
    ad->onAdPaid.emplace_back([](const AdValue& v) {
        Log::info("App open ad paid " + std::to_string(v.value) + " " + v.currencyCode + ".");
    });
    ad->onAdImpressionRecorded.emplace_back([] { Log::info("App open ad recorded an impression."); });
    ad->onAdClicked.emplace_back([] { Log::info("App open ad was clicked."); });
    ad->onAdFullScreenContentOpened.emplace_back(
        [] { Log::info("App open ad full screen content opened."); });
    ad->onAdFullScreenContentClosed.emplace_back([this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired()) {
            return;
        }
        Log::info("App open ad full screen content closed.");
        // A shown ad is used up, so closing it loads the next one; that call also clears willShow.
        RequestAppOpen();
    });
    ad->onAdFullScreenContentFailed.emplace_back(
        [this, alive = std::weak_ptr<bool>(alive_)](const AdError& error) {
            if (alive.expired()) {
                return;
            }
            Log::error("App open ad failed to open full screen content with error : " + error.message);
            // With both flags cleared, the next pause can set willShow again and the next return
            // can ask for an ad.
            isBackground = false;
            willShow = false;
        });
}

void AppOpenAdMng::ShowAppOpenAd() {
    // The null test must come first, as canShowAd takes the ad by reference. After a successful
    // show willShow stays set until the ad closes or fails.
    if (appOpenAd != nullptr && sdk().canShowAd(*appOpenAd) && sdk().localTime() < expireTime) {
        Log::info("Showing app open ad.");
        sdk().show(*appOpenAd);
    } else {
        Log::error("App open ad is not ready yet.");
        willShow = false;
    }
}

void AppOpenAdMng::LogResponseInfo() {
    if (appOpenAd != nullptr) {
        Log::info(sdk().responseInfo(*appOpenAd));
    }
}

// A pause with isBackground false sets willShow, and the return then asks CmnMng for the ad. With
// isBackground true and willShow false, the return only clears isBackground, so one return passes
// without an ad.
void AppOpenAdMng::onPause(bool paused) {
    Log::info(std::string("App open ad PauseNotice : ") + (paused ? "True" : "False"));
    if (!isInitialized) {
        return;
    }
    if (paused) {
        if (!isBackground) {
            Log::info("App open ad willShow");
            willShow = true;
        }
        return;
    }
    if (willShow) {
        Log::info("App open ad Show");
        // Expiry is not looked at here; ShowAppOpenAd tests it.
        if (appOpenAd != nullptr && sdk().canShowAd(*appOpenAd) && CmnMng::mng != nullptr) {
            CmnMng::mng->ShowAppOpen();
        }
    } else {
        isBackground = false;
    }
}

// A second way to ShowAppOpen beside onPause, which looks at neither willShow nor whether an ad is
// loaded.
void AppOpenAdMng::OnAppStateChanged(AppState state) {
    Log::info(std::string("App State changed to : ") + appStateName(state));
    if (state != AppState::Foreground) {
        return;
    }
    if (!isBackground && CmnMng::mng != nullptr) {
        CmnMng::mng->ShowAppOpen();
    }
    // Cleared after the test, so a set flag holds back one return: the first change to the
    // foreground asks for nothing, the second asks again.
    isBackground = false;
}

} // namespace qb
