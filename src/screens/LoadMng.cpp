// The loading dots, the start button, the title's fade into the start menu, the privacy and contact buttons.
#include "screens/LoadMng.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldBinder.h"
#include "platform/core/HttpClient.h"
#include "platform/core/Platform.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Tween.h"
#include "publisher/MibracHooks.h"
#include "shell/AppConfig.h"
#include "shell/CmnMng.h"

#include <cmath>
#include <cstdint>

namespace qb {

// Set by onEnable() and cleared only when the screen is destroyed, so it stays set while the
// object is merely inactive, as after DisableEnd().
LoadMng* LoadMng::mng = nullptr; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

LoadMng::~LoadMng() {
    // Another screen may have registered itself since, and its pointer must not be cleared.
    if (mng == this) {
        mng = nullptr;
    }
}

void LoadMng::fields(FieldBinder& b) {
    b.field("StartScene", StartScene);
    b.field("LoadingTextObj", LoadingTextObj);
    b.field("StartButton", StartButton);
    b.field("PrivacyButton", PrivacyButton);
    b.field("ContactButton", ContactButton);
    b.field("VersionText", VersionText);
}

void LoadMng::onEnable() {
    mng = this;
    if (VersionText != nullptr) {
        VersionText->text = "Ver " + engine().platform().appVersion();
        VersionText->enabled = true;
    }
}

void LoadMng::onDestroy() {
    if (mng == this) {
        mng = nullptr;
    }
}

void LoadMng::Init() {
    if (LoadingTextObj != nullptr) {
        LoadingTextObj->setActive(true);
    }
}

void LoadMng::update(float dt) {
    // An alert waits for the player, not for the server: the dots stand still under it.
    if (LoadingTextObj == nullptr || LoadingTextObj->text == nullptr ||
        !LoadingTextObj->activeInHierarchy() || publisherAlertShowing()) {
        return;
    }
    std::string& shown = LoadingTextObj->text->text;
    // The base text is taken once, on the first update that gets this far; afterwards `shown`
    // already carries the added dots.
    if (loadingText_.empty()) {
        static const std::string ellipsis = "\u2026";
        loadingText_ = shown;
        // The ellipsis is one character but several bytes, so its byte length is compared and cut
        // off as a whole.
        if (loadingText_.size() >= ellipsis.size() &&
            loadingText_.compare(loadingText_.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0) {
            loadingText_.resize(loadingText_.size() - ellipsis.size());
        }
    }
    loadingTime_ += dt;
    // At 1.2 s the step is floor(1.2 / 0.5) = 2, which shows two dots; at 2.0 s it is 4, which
    // wraps to none.
    const double step = std::floor(loadingTime_ / dotSeconds);
    const auto dots = static_cast<std::size_t>(std::fmod(step, 4.0));
    const std::string next = loadingText_ + std::string(dots, '.');
    if (shown != next) {
        shown = next;
    }
    // Asks for a frame when the next dot is due: at 1.2 s that is 3 * 0.5 - 1.2 = 0.3 s away.
    scene().requestFrameIn((step + 1.0) * dotSeconds - loadingTime_);
}

void LoadMng::ChangeStart() {
    if (LoadingTextObj != nullptr) {
        LoadingTextObj->setActive(false);
    }
    if (StartButton != nullptr) {
        StartButton->setActive(true);
    }
}

void LoadMng::MenuCtr(const std::string& type) {
    if (type == "start") {
        // Buttons and version text vanish at once, because ChangeColor() fades only the title
        // image.
        for (SceneObject* b : {StartButton, PrivacyButton, ContactButton}) {
            if (b != nullptr) {
                b->setActive(false);
            }
        }
        if (VersionText != nullptr) {
            VersionText->enabled = false;
        }
        // The start menu is created before the fade begins, so it is already there while the title
        // turns transparent.
        engine().instantiate(StartScene);
        // The fade waits 0.5 s and then takes 2 s, so DisableEnd() runs about 2.5 s after the tap.
        TweenSpec fade = TweenSpec::value(255.0F, 0.0F, 2.0F);
        fade.delay = 0.5F;
        fade.onUpdate = [this](float v) { ChangeColor(v); };
        fade.onComplete = [this] { DisableEnd(); };
        startTween(fade);
    }
    if (type == "privacy") {
        openPrivacyPage();
    }
    if (type == "contact") {
        engine().platform().openURL(
            contactMailUrl(AppConfig::of(engine()).supportMail, engine().platform().appVersion()));
    }
}

void LoadMng::ChangeColor(float trans) {
    if (ImageSlot* title = gameObject().image.get()) {
        // The fraction is dropped to give a whole step of 255: 127.5 becomes 127, an alpha of
        // about 0.498. `trans` must stay within 0 to 255, since larger values wrap around in eight
        // bits.
        const auto alpha = static_cast<std::uint8_t>(static_cast<int>(trans));
        title->color.a = static_cast<float>(alpha) / 255.0F;
    }
}

void LoadMng::DisableEnd() {
    // The shared collider is switched off only at the end of the fade, together with the title
    // itself.
    if (CmnMng::mng != nullptr && CmnMng::mng->gameObject().collider) {
        CmnMng::mng->gameObject().collider->enabled = false;
    }
    gameObject().setActive(false);
}

std::string LoadMng::contactMailUrl(const std::string& address, const std::string& version) {
    // Subject and body are encoded because spaces, line breaks or an ampersand would break up the
    // query; the address goes in unchanged.
    return "mailto:" + address + "?subject=" + HttpClient::percentEncode("ドロップル_Android_" + version) +
           "&body=" +
           HttpClient::percentEncode(
               "表示に不具合等がある場合は、スクリーンショットの提供をお願いいたします。\n\n");
}

} // namespace qb
