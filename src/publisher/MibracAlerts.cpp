// The service's alerts: showing them, their buttons, closing, and the English texts.
#include "publisher/Mibrac.h"

#include "platform/core/Engine.h"
#include "platform/core/HttpClient.h"
#include "platform/core/Log.h"
#include "platform/core/Platform.h"
#include "platform/core/TextElement.h"
#include "platform/services/SettingsStore.h"
#include "shell/AppConfig.h"
#include "shell/ScreenFit.h"

#include <algorithm>
#include <array>

namespace qb {

namespace {

void setText(TextElement* t, const char* text) {
    if (t != nullptr) {
        t->text = text;
    }
}

void setActive(SceneObject* o, bool on) {
    if (o != nullptr) {
        o->setActive(on);
    }
}

// An alert's title is read out to those who do not see it.
void sayTitle(Engine& engine, const TextElement* title) {
    if (title != nullptr) {
        engine.announcer().say(title->text);
    }
}

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

void Mibrac::TextLocarize() {
    setText(NetworkIndex, "No Network Connection");
    setText(NetworkDiscript,
            "Can't connect to the server.\nPlease check your internet connection and retry.");
    setText(NetworkLink, "Retry");
    setText(MaintenanceIndex, "Maintenance");
    setText(MaintenanceDiscript,
            "We are currently performing maintenance.\nFor maintenance period and details,\n"
            "Please check on our official Twitter account.");
    setText(MaintenanceLink, "Official Twitter");
    setText(UpdateIndex, "New Version Available");
    setText(UpdateDiscript,
            "The latest version has been published in the store\nPlease update from the store");
    setText(UpdateLink, "Update Now");
    setText(NewsIndex, "Nortification");
    setText(NewsCheck, "Check More");
    setText(NewsClose, "Close");
    setText(AttIndex, "Tracking is Turned OFF");
    setText(AttDiscript,
            "Not be able to display appropriate Ads because tracking is turned off.\nPlease turn on "
            "toggle button and allow tracking,\nto display appropriate Ads for you. ");
    setText(AttCaution, "* If do not allow, inappropriate Ads may be displayed.");
    setText(AttAllow, "Allow Now");
    setText(AttExtend, "Do Not Display For While");
    setText(AttNotAllow, "Do Not Now");
}

Routine Mibrac::ShowAlert() {
    setActive(AlertObj, true);
    setCanvas(true);
    if (NonNetworkFlag) {
        setActive(AlertNetwork, true);
        sayTitle(engine(), NetworkIndex);
        co_return;
    }
    if (UpdateFlag) {
        setActive(AlertUpdate, true);
        sayTitle(engine(), UpdateIndex);
        co_return;
    }
    if (MaintenanceFlag) {
        setActive(AlertMaintenance, true);
        sayTitle(engine(), MaintenanceIndex);
        co_return;
    }
    if (!NewsFlag) {
        co_return;
    }
    // The description follows its text's height again; layOutNews caps it once laid out.
    if (NewsDiscript != nullptr) {
        NewsDiscript->autoHeight = true;
    }
    const float sizeY = NewsDiscriptObj != nullptr ? NewsDiscriptObj->size.y : 0.0F;
    setActive(AlertNews, true);
    sayTitle(engine(), NewsIndex);
    // The buttons wait for the description's final layout: it has grown, or a layout pass has left it as
    // it was (a one-line text may fit the box as laid out).
    float last = sizeY;
    int steady = 0;
    while (NewsDiscriptObj != nullptr && NewsDiscriptObj->size.y <= sizeY && steady < 2) {
        co_await EndOfFrame{};
        const float now = NewsDiscriptObj->size.y;
        steady = now == last ? steady + 1 : 0;
        last = now;
    }
    layOutNews();
    setActive(NewsCheckObj, NewsLinkFlag);
    setActive(NewsCloseObj, true);
}

void Mibrac::layOutNews() {
    if (NewsDiscriptObj == nullptr || AlertNews == nullptr) {
        return;
    }
    // The panel grows with the description; the title stays at its top and the buttons at its bottom. A
    // description taller than the largest panel keeps the room there is, and its text ends in an ellipsis
    // there rather than running over the buttons.
    constexpr float around = 300.0F;
    constexpr float largest = 900.0F;
    float boxH = NewsDiscriptObj->size.y;
    if (boxH > largest - around) {
        boxH = largest - around;
        if (NewsDiscript != nullptr) {
            NewsDiscript->autoHeight = false;
        }
        NewsDiscriptObj->size.y = boxH;
    }
    const float h = std::clamp(boxH + around, 420.0F, largest);
    AlertNews->size = Vec2{560.0F, h};
    if (SceneObject* title = AlertNews->findDescendant("NewsIndex")) {
        title->localPosition.y = h * 0.5F - 75.0F;
    }
    NewsDiscriptObj->localPosition.y = h * 0.5F - 130.0F - boxH * 0.5F;
    const float buttonsY = -h * 0.5F + 80.0F;
    if (NewsCheckObj != nullptr) {
        NewsCheckObj->localPosition.y = buttonsY;
    }
    if (NewsCloseObj != nullptr) {
        NewsCloseObj->localPosition = Vec3{NewsLinkFlag ? -110.0F : 0.0F, buttonsY, 0.0F};
    }
    // A long notice on a short screen: the whole panel shrinks into the room above the banner.
    const SceneObject* layer = AlertNews->parent();
    const float unit = layer != nullptr ? layer->worldScale().y : 0.0F;
    if (unit > 0.0F) {
        const ScreenFit::View v = ScreenFit::view(scene());
        const float room = 2.0F * (std::min(v.top, -v.bannerTop) - 0.1F) / unit;
        const float k = std::clamp(room / h, 0.1F, 1.0F);
        AlertNews->localScale = Vec3{k, k, 1.0F};
    }
}

void Mibrac::ShowAlertModal(const std::string& type) {
    if (type == "NonNetwork") {
        NonNetworkFlag = true;
    }
    startRoutine(ShowAlert());
}

void Mibrac::ButtonControl(const std::string& type) {
    if (type == "Retry") {
        const bool again = !querying_;
        Init();
        if (again && querying_) {
            startRoutine(ShowChecking());
        }
    } else if (type == "Twitter") {
        openLink(AppConfig::of(engine()).socialPage);
    } else if (type == "Store") {
        std::string store = AppConfig::of(engine()).storeWeb;
        while (!store.empty() && store.back() == '/') {
            store.pop_back();
        }
        openLink(store + "/store/apps/details?id=" + HttpClient::percentEncode(AppID));
    } else if (type == "Check") {
        openLink(LinkURL);
    } else if (type == "Close") {
        closeThenContinue_ = true;
        OnClose();
    } else if (type == "Allow" || type == "NotAllow") {
        OnClose();
    } else if (type == "While") {
        engine().settings().setString("recAttExtend", "True");
        OnClose();
    }
}

Routine Mibrac::ShowChecking() {
    if (NetworkLink == nullptr) {
        co_return;
    }
    // The panel stays up, so a second tap finds it; what moves is its button, without words to read.
    const std::string label = NetworkLink->text;
    static const std::array<const char*, 3> dots = {"・", "・・", "・・・"};
    std::size_t step = 0;
    while (querying_) {
        NetworkLink->text = dots[step % dots.size()];
        ++step;
        co_await WaitSeconds{0.3F};
    }
    NetworkLink->text = label;
}

void Mibrac::OnClose() {
    setActive(AlertNetwork, false);
    setActive(AlertUpdate, false);
    setActive(AlertMaintenance, false);
    setActive(AlertNews, false);
    setActive(AlertAtt, false);
    startRoutine(OnCloseEnd());
}

Routine Mibrac::OnCloseEnd() {
    co_await WaitSeconds{0.25F};
    setActive(AlertObj, false);
    setCanvas(false);
    setBlocker(false);
    // Only the news alert stood between the start-up and the app going on.
    if (closeThenContinue_) {
        closeThenContinue_ = false;
        ProcessContinue();
    }
}

void Mibrac::openLink(const std::string& url) {
    // The addresses come from the server: hand only web addresses to the system.
    if (!startsWithNoCase(url, "https://") && !startsWithNoCase(url, "http://")) {
        Log::error("Link not opened: only http and https addresses are opened");
        return;
    }
    engine().platform().openURL(url);
}

} // namespace qb
