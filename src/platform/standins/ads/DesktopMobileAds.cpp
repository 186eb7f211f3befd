// The mobile-ads stand-in's consent form, its placeholder app-open ad and its app-state notices.
#include "platform/standins/ads/DesktopMobileAds.h"

#include "platform/core/Engine.h"
#include "platform/core/Platform.h"
#include "platform/standins/ads/AdButton.h"
#include "platform/standins/ads/AdFullScreen.h"
#include "platform/standins/ads/AdSdkHost.h"
#include "platform/standins/ads/AdStandInConfig.h"

namespace qb {

namespace {

// Plays the part of a mobile-ads SDK and its consent service on the desktop. Requests are recorded
// and answered through queue_, which frame() steps, so callbacks arrive on a later step. The
// consent calls settle permitted_, which is what canRequestAds() reports. A loaded app-open ad is
// held in loaded_ with its state in ads_, and showing_ marks the one being shown until
// closeAppOpen() clears it. Pauses from the host are turned into app-state notices for
// subscribers, except those an ad placeholder causes itself. attach() has to run before any queued
// work that needs the engine.
constexpr float consentDelay = 0.1F;
// A full-screen ad takes a moment to come up: the app-state notifications of the return that asked for it
// reach the app before the ad's own pause does, as they do on a phone.
constexpr float openDelay = 0.1F;

struct ConsentTexts {
    const char* title;
    const char* body;
    const char* agree;
    const char* decline;
};

const ConsentTexts consentJa{"広告について",
                             "このアプリは無料でお楽しみいただくために広告を表示します。"
                             "お子さま向けの設定で、個人に合わせた広告は表示しません。"
                             "広告の表示に同意しますか?",
                             "同意する", "同意しない"};
const ConsentTexts consentEn{"About ads",
                             "This app shows ads so that it can be played for free. Ads are set up for "
                             "children and are never personalised. Do you agree to see ads?",
                             "Agree", "Do not agree"};

void setText(SceneObject* screen, const char* name, const char* text) {
    // A template without the named object, or one whose object has no text, is left as it is.
    if (SceneObject* obj = screen->findDescendant(name); obj != nullptr && obj->text) {
        obj->text->text = text;
    }
}

} // namespace

const char* appStateName(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

void DesktopMobileAds::attach(Engine& engine) {
    if (engine_ == &engine) {
        return;
    }
    engine_ = &engine;
    queue_.wake = [this](double delay) { engine_->scene().requestFrameIn(delay); };
    if (!explicitOptions_ && optionsSource_) {
        options_ = adStandInOptionsOf(optionsSource_());
    }
    AdSdkHost& host = AdSdkHost::create(engine, "MobileAdsHost");
    host.onFrame = [this](float dt) { frame(dt); };
    // Besides frames, this host passes on the app's pauses, the source of the app-state notices.
    host.onAppPause = [this](bool paused) { appPaused(paused); };
}

void DesktopMobileAds::frame(float dt) {
    queue_.step(dt);
    if (!queue_.empty()) {
        // Events still to come: an idle host wakes for the next one.
        engine_->scene().requestFrameIn(queue_.secondsUntilNext());
    }
    // Pointers to objects the scene has since destroyed are dropped before the code below can use
    // them.
    if (form_ != nullptr && !engine_->scene().isAlive(form_)) {
        form_ = nullptr;
    }
    if (appOpen_ != nullptr && !engine_->scene().isAlive(appOpen_)) {
        appOpen_ = nullptr;
    }
    placeTopButtons(appOpen_);
}

void DesktopMobileAds::appPaused(bool paused) {
    // The window lost or regained focus, or was minimised; a placeholder ad's own pause is no such thing.
    if (AdFullScreen::ownPauseInProgress()) {
        return;
    }
    const AppState state = paused ? AppState::Background : AppState::Foreground;
    queue_.post(0.0F, [this, state] {
        // Handlers may subscribe or unsubscribe while being called, so the loop runs over a copy.
        // The check below skips a handler that an earlier one has just removed; one added during
        // the round waits for the next notice.
        const auto handlers = appState_;
        for (const auto& [handle, handler] : handlers) {
            if (appState_.contains(handle)) {
                handler(state);
            }
        }
    });
}

void DesktopMobileAds::setRaiseAdEventsOnMainThread(bool onMainThread) {
    // Only recorded: callbacks run from the host's frame whichever value is set.
    raiseOnMainThread = onMainThread;
}

void DesktopMobileAds::setRequestConfiguration(const RequestConfiguration& configuration) {
    requestConfigurations.push_back(configuration);
}

void DesktopMobileAds::updateConsentInfo(const ConsentRequestParameters& parameters, ErrorCallback done) {
    calls.emplace_back("updateConsentInfo");
    consentRequests.push_back(parameters);
    queue_.post(consentDelay, [this, done] {
        // A failed update returns before permitted_ is set, so the earlier answer stays in force.
        if (!options_.consentUpdateError.empty()) {
            done(AdError{1, options_.consentUpdateError});
            return;
        }
        // Until a form is answered, ads may be requested only where no consent is needed.
        permitted_ = !options_.consentRequired && options_.adsPermitted;
        // Success here doesn't mean ads are allowed: with consentRequired set, canRequestAds()
        // stays false until answerConsent(true).
        done(std::nullopt);
    });
}

void DesktopMobileAds::loadAndShowConsentFormIfRequired(ErrorCallback done) {
    calls.emplace_back("loadAndShowConsentFormIfRequired");
    queue_.post(consentDelay, [this, done] {
        // The scripted form error is tested first, so it is reported even where no consent is
        // required.
        if (!options_.consentFormError.empty()) {
            done(AdError{2, options_.consentFormError});
            return;
        }
        if (!options_.consentRequired) {
            done(std::nullopt);
            return;
        }
        form_ = engine_->instantiate("ConsentForm");
        if (form_ == nullptr) {
            done(AdError{3, "The consent form could not be shown"});
            return;
        }
        form_->name = "ConsentForm";
        const ConsentTexts& t = engine_->platform().isJapanese() ? consentJa : consentEn;
        setText(form_, "ConsentTitle", t.title);
        setText(form_, "ConsentBody", t.body);
        setText(form_, "ConsentAgreeLabel", t.agree);
        setText(form_, "ConsentDeclineLabel", t.decline);
        // While the form is up the app's callback is kept here, and answerConsent() passes it on.
        // The other outcomes above call it straight away.
        formDone_ = done;
        wireButton(form_, "ConsentAgreeBtn", [this] { answerConsent(true); });
        wireButton(form_, "ConsentDeclineBtn", [this] { answerConsent(false); });
    });
}

// A missing object or one without an AdButton is skipped, so a template may leave a button out.
void DesktopMobileAds::wireButton(SceneObject* screen, const char* name, std::function<void()> action) {
    if (SceneObject* obj = screen->findDescendant(name)) {
        if (auto* button = obj->getComponent<AdButton>()) {
            button->onTapped = std::move(action);
        }
    }
}

void DesktopMobileAds::answerConsent(bool agree) {
    // A stored callback is the sign that a form awaits its answer. A second tap, or a call with no
    // form up, therefore changes nothing.
    if (!formDone_) {
        return;
    }
    calls.emplace_back(agree ? "consent agreed" : "consent declined");
    // The answer replaces what updateConsentInfo() set, whatever adsPermitted says.
    permitted_ = agree;
    if (form_ != nullptr && engine_->scene().isAlive(form_)) {
        engine_->scene().destroy(form_);
    }
    form_ = nullptr;
    ErrorCallback done = std::move(formDone_);
    // Cleared explicitly, as a moved-from callback need not be empty and the guard above relies on
    // it.
    formDone_ = nullptr;
    // Queued so that the app's code runs from the queue and not inside the button's tap, while the
    // form is being taken down.
    queue_.post(0.0F, [done] { done(std::nullopt); });
}

void DesktopMobileAds::initialize(std::function<void()> done) {
    calls.emplace_back("initialize");
    // Once initialised, a further call completes on the next step. A call made while the first is
    // still pending waits its own full initDelay, since the flag is set only when the delay ends.
    if (initialised_) {
        queue_.post(0.0F, done);
        return;
    }
    queue_.post(options_.initDelay, [this, done] {
        initialised_ = true;
        done();
    });
}

void DesktopMobileAds::loadAppOpenAd(const std::string& /*adUnitId*/, const AdRequest& /*request*/,
                                     LoadCallback done) {
    calls.emplace_back("loadAppOpenAd");
    queue_.post(options_.loadDelay, [this, done] {
        if (!options_.fill || options_.appOpenLoadFails) {
            // The app receives either an ad or an error: a null ad here, an empty error on
            // success. Both failures share code 3 and differ in their text.
            done(nullptr, AdError{3, options_.fill ? "Load failed (stand-in)" : "No fill"});
            return;
        }
        auto ad = std::make_shared<AppOpenAd>();
        // Ids start at 1 and are not reused, so the record of a destroyed ad can't be mistaken for
        // a newer one.
        ad->id = ++nextAd_;
        ads_[ad->id] = Held{};
        // This reference lets show() get from the app's plain reference back to shared ownership;
        // destroy() gives it up.
        loaded_.push_back(ad);
        done(ad, std::nullopt);
    });
}

bool DesktopMobileAds::canShowAd(const AppOpenAd& ad) const {
    const auto it = ads_.find(ad.id);
    // An ad can be shown once, and only while no other is showing. An id without a record is
    // refused too.
    return it != ads_.end() && !it->second.shown && !it->second.destroyed && showing_ == nullptr;
}

void DesktopMobileAds::show(AppOpenAd& ad) {
    calls.emplace_back("showAppOpenAd");
    std::shared_ptr<AppOpenAd> found;
    // The queued steps below need an owner that keeps the ad alive until they run, hence the
    // search by id.
    for (const auto& a : loaded_) {
        if (a->id == ad.id) {
            found = a;
        }
    }
    // An ad no longer held, such as one already destroyed, gets no callback; the request is only
    // recorded.
    if (found == nullptr) {
        return;
    }
    if (!canShowAd(ad) || options_.appOpenShowFails) {
        // This path leaves the ad's shown flag alone, so after a scripted failure the same ad can
        // be tried again.
        queue_.post(0.0F, [found] {
            AppOpenAd::raise(found->onAdFullScreenContentFailed, AdError{4, "The ad could not be shown"});
        });
        return;
    }
    // Set before the opening delay, so that a second show during those 0.1 seconds fails instead
    // of opening another placeholder.
    ads_[ad.id].shown = true;
    showing_ = found;
    queue_.post(openDelay, [this, found] {
        appOpen_ = engine_->instantiate("AdAppOpen");
        if (appOpen_ != nullptr) {
            appOpen_->name = "AdAppOpen";
            wireButton(appOpen_, "AdCloseBtn", [this] { closeAppOpen(); });
            placeTopButtons(appOpen_);
        }
        // The app is paused before it is told that the ad has opened; the impression and payment
        // notices follow in the same step.
        AdFullScreen::pauseApp(*engine_, true);
        AppOpenAd::raise(found->onAdFullScreenContentOpened);
        AppOpenAd::raise(found->onAdImpressionRecorded);
        AppOpenAd::raise(found->onAdPaid, AdValue{1000, "JPY"});
    });
}

void DesktopMobileAds::placeTopButtons(SceneObject* screen) const {
    // Accepts null, so frame() can call it whether or not an ad is up.
    if (screen == nullptr) {
        return;
    }
    AdFullScreen::placeTopButtons(engine_->scene().camera(), *screen);
}

void DesktopMobileAds::closeAppOpen() {
    if (showing_ == nullptr) {
        return;
    }
    // Keeps the ad alive for the closing callback after showing_ is cleared. Clearing it lets
    // canShowAd() accept the next ad and turns a second close into a no-op.
    const std::shared_ptr<AppOpenAd> ad = showing_;
    showing_ = nullptr;
    if (appOpen_ != nullptr && engine_->scene().isAlive(appOpen_)) {
        engine_->scene().destroy(appOpen_);
    }
    appOpen_ = nullptr;
    AdFullScreen::pauseApp(*engine_, false);
    queue_.post(0.0F, [ad] { AppOpenAd::raise(ad->onAdFullScreenContentClosed); });
}

void DesktopMobileAds::destroy(AppOpenAd& ad) {
    calls.emplace_back("destroyAppOpenAd");
    // The record outlives the ad, so canShowAd() refuses it even if the app still holds a pointer.
    ads_[ad.id].destroyed = true;
    for (auto it = loaded_.begin(); it != loaded_.end(); ++it) {
        // An ad that is showing stays in the list. For others the loop must stop after the erase,
        // which invalidates the iterator.
        if ((*it)->id == ad.id && *it != showing_) {
            loaded_.erase(it);
            break;
        }
    }
}

std::string DesktopMobileAds::responseInfo(const AppOpenAd& ad) const {
    return "{ ResponseId: stand-in-" + std::to_string(ad.id) + ", Adapter: DesktopStandIn }";
}

int DesktopMobileAds::subscribeAppState(std::function<void(AppState)> handler) {
    // Handles count up from 1, so 0 is not handed out and an app can use it for "not subscribed".
    appState_[++nextHandle_] = std::move(handler);
    return nextHandle_;
}

void DesktopMobileAds::unsubscribeAppState(int handle) {
    // An unknown or already removed handle is ignored.
    appState_.erase(handle);
}

double DesktopMobileAds::localTime() const {
    // Moving the offset doesn't hurry queued events, which go by the queue's own time. At 40
    // seconds, advanceClock(3600) makes this 3640 while a load still takes its usual delay.
    return queue_.time() + clockOffset_;
}

} // namespace qb
