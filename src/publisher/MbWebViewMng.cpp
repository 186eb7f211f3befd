// Choosing the page to show, laying out the panel and its view, and sliding the screen in and out.
#include "publisher/MbWebViewMng.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldBinder.h"
#include "platform/core/HttpClient.h"
#include "platform/core/Log.h"
#include "platform/core/Platform.h"
#include "platform/core/Tween.h"
#include "platform/services/WebView.h"
#include "platform/services/WebViewFactory.h"
#include "publisher/Mibrac.h"
#include "shell/AppConfig.h"
#include "shell/CmnMng.h"
#include "shell/UiMng.h"

namespace qb {

// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): class-wide by design
WebView* MbWebViewMng::webView = nullptr;
// Shared by all instances and read in onEnable(), so they must be set before the screen is
// activated. The title and page matter only for the type "other".
std::string MbWebViewMng::type;
std::string MbWebViewMng::title;
std::string MbWebViewMng::page;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

namespace {

// Drops every trailing slash, because the paths appended in choosePage() begin with one.
std::string host(const std::string& address) {
    std::string h = address;
    while (!h.empty() && h.back() == '/') {
        h.pop_back();
    }
    return h;
}

} // namespace

// Only forgets the shared view; the object behind it is released through viewObject_ in
// destroyWebView().
void MbWebViewMng::resetStatics() {
    webView = nullptr;
    type.clear();
    title.clear();
    page.clear();
}

void MbWebViewMng::fields(FieldBinder& b) {
    b.field("Content", Content);
    b.field("TopObj", TopObj);
    b.field("TitleText", TitleText);
    b.field("WebviewObjRect", WebviewObjRect);
}

void MbWebViewMng::awake() {
    // An address from the layout is kept. The placeholder is what gets loaded if onEnable() finds
    // a type that choosePage() does not know.
    if (Url.empty()) {
        Url = AppConfig::of(engine()).webViewPlaceholder;
    }
}

// Works from its arguments alone. For an unknown kind it returns false and leaves url and
// pageTitle as they were.
bool MbWebViewMng::choosePage(const AppConfig& config, const std::string& kind, bool japanese, bool kids,
                              const std::string& path, const std::string& otherPage,
                              const std::string& otherTitle, std::string& url, std::string& pageTitle) {
    const std::string lang = japanese ? "?Lang=Ja" : "?Lang=En";
    // Names from the layout or the caller go into the path encoded, so they stay one path segment.
    const std::string folder = HttpClient::percentEncode(path);
    if (kind == "help") {
        url = host(config.publisherServer) + "/appli/" + folder + "/help.php" + lang;
        pageTitle = japanese ? "ヘルプ" : "HELP";
        return true;
    }
    if (kind == "privacy") {
        // The kids prefix and the language join into one segment: "kidsjp" for kids in Japanese,
        // plain "en" for others in English.
        url = host(config.publisherWeb) + "/appli/privacy/" + (kids ? "kids" : "") +
              (japanese ? "jp" : "en") + "/";
        pageTitle = japanese ? "プライバシーポリシー" : "PRIVACY POLICY";
        return true;
    }
    if (kind == "other") {
        url = host(config.publisherServer) + "/appli/" + folder + "/" + HttpClient::percentEncode(otherPage) +
              ".php" + lang;
        pageTitle = otherTitle;
        return true;
    }
    return false;
}

void MbWebViewMng::onEnable() {
    Mibrac* service = Mibrac::mng;
    if (service != nullptr && service->BackgroundObj != nullptr && service->BackgroundObj->image) {
        service->BackgroundObj->image->color = Color{1.0F, 1.0F, 1.0F, 0.0F};
    }
    if (!laidOut_) {
        // Opened before the screen adaptation ran: lay out with what is known now.
        Init();
    }
    const bool japanese = engine().platform().isJapanese();
    const bool kids = service != nullptr && service->KidsFlag;
    const std::string path = service != nullptr ? service->Path : std::string();
    std::string pageTitle;
    // choosePage() stands first in the condition so that Url is set even when there is no title
    // object.
    if (choosePage(AppConfig::of(engine()), type, japanese, kids, path, page, title, Url, pageTitle) &&
        TitleText != nullptr) {
        TitleText->text = pageTitle;
    }
    // Every opening gets a fresh view; one left over from an interrupted opening goes first.
    destroyWebView();
    startRoutine(Show());
}

void MbWebViewMng::onDestroy() {
    destroyWebView();
}

// Size of the nearest enclosing layer in its own units: the reference width, and the camera's
// visible height (twice orthoSize) divided by the layer's scale. A scale of zero gives height 0
// instead of a division by zero.
Vec2 MbWebViewMng::canvasSize() const {
    const Camera& cam = scene().camera();
    for (const SceneObject* o = gameObject().parent(); o != nullptr; o = o->parent()) {
        if (o->isLayer) {
            const float k = scene().layerScale(*o);
            return {o->referenceResolution.x, k > 0.0F ? 2.0F * cam.orthoSize / k : 0.0F};
        }
    }
    // With no layer above, the target width is taken and the height follows the screen's shape: a
    // width of 500 on a 1000 x 2000 screen gives 1000.
    const auto w = static_cast<float>(UiMng::targetWidth);
    return {w, w * static_cast<float>(cam.screenHeight) / static_cast<float>(cam.screenWidth)};
}

float MbWebViewMng::slideDistance() const {
    return static_cast<float>(scene().camera().screenHeight) * 0.5F;
}

void MbWebViewMng::Init() {
    laidOut_ = true;
    if (UiMng::safeArea) {
        topPos_ = Vec2{0.0F, safeAreaTopOffset};
    }
    const auto r = static_cast<float>(UiMng::targetWidth);
    const Vec2 canvas = canvasSize();
    contentSize_ = canvas;
    // Puts the panel below its resting place of 0 by the canvas height rescaled to the target
    // width: a 1000 x 2000 canvas with a target of 500 gives -1000.
    contentY_ = canvas.x > 0.0F ? -canvas.y * r / canvas.x : 0.0F;
    const float y = topPos_.y;
    const float t = TopObj != nullptr ? TopObj->size.y : 0.0F;
    areaPos_ = Vec2{0.0F, y - t};
    // A negative delta shrinks the view from the panel's full height. With y = -40, t = 100 and 60
    // kept free at the bottom, the view is placed 140 below the top edge and is 200 shorter than
    // the panel.
    areaSizeDelta_ = Vec2{0.0F, y - t - bottomReserve - static_cast<float>(UiMng::addBot)};
    applyLayout();
}

void MbWebViewMng::applyLayout() {
    if (Content == nullptr) {
        return;
    }
    Content->size = contentSize_;
    Content->localPosition = Vec3{0.0F, contentY_, Content->localPosition.z};
    // Children are placed from the panel's centre, so its top edge lies at half its height; the
    // offsets from Init() are added to that.
    const float top = contentSize_.y * 0.5F;
    if (TopObj != nullptr) {
        TopObj->localPosition = Vec3{topPos_.x, top + topPos_.y, TopObj->localPosition.z};
    }
    if (WebviewObjRect != nullptr) {
        WebviewObjRect->size = Vec2{contentSize_.x + areaSizeDelta_.x, contentSize_.y + areaSizeDelta_.y};
        WebviewObjRect->localPosition = Vec3{areaPos_.x, top + areaPos_.y, WebviewObjRect->localPosition.z};
    }
}

Routine MbWebViewMng::Show() {
    auto* factory = engine().service<WebViewFactory>();
    if (factory == nullptr) {
        Log::error("MbWebViewMng: no web view on this platform");
        // No slide will run, so OpenControlComp() will never release the lock; it has to be
        // released here.
        CmnMng::processFlag = false;
        co_return;
    }
    WebView& view = factory->create(scene());
    webView = &view;
    viewObject_ = &view.gameObject();
    // Kept beside webView because destroyWebView() needs the scene object, and resetStatics() can
    // clear the shared pointer.
    if (WebviewObjRect != nullptr) {
        view.followRect(*WebviewObjRect);
    }
    view.setSpinner(true);
    view.setBackKeyHandled(false);
    view.load(Url);
    co_await EndOfFrame{};
    // The panel comes up from slideDistance() below to 0, the position from which OnCloseButton()
    // later slides it back.
    const float from = -slideDistance();
    TweenSpec slide = TweenSpec::value(from, 0.0F, slideSeconds);
    slide.onUpdate = [this](float v) { ContentMove(v); };
    slide.onComplete = [this] { OpenControlComp(); };
    startTween(slide);
}

// Ends the slide-in: from here OnCloseButton() accepts taps, and the view is shown now that the
// panel is in place.
void MbWebViewMng::OpenControlComp() {
    CmnMng::processFlag = false;
    if (webView != nullptr) {
        webView->showNow();
    }
}

// Runs on each step of both slides. Content moves first, then the view is fitted to the rectangle
// again, so that it follows the panel's new position.
void MbWebViewMng::ContentMove(float next) {
    contentY_ = next;
    if (Content != nullptr) {
        Content->localPosition = Vec3{0.0F, next, Content->localPosition.z};
    }
    if (webView != nullptr && WebviewObjRect != nullptr) {
        webView->followRect(*WebviewObjRect);
    }
}

void MbWebViewMng::OnCloseButton() {
    // Taps are ignored while the lock is held, which includes a second tap during the slide-out;
    // CloseControlComp() releases it.
    if (CmnMng::processFlag) {
        return;
    }
    CmnMng::processFlag = true;
    // A slide-in still under way must not end by releasing the lock in the middle of the slide-out.
    scene().tweens().dropOwner(this);
    TweenSpec slide = TweenSpec::value(0.0F, -slideDistance(), slideSeconds);
    slide.onUpdate = [this](float v) { ContentMove(v); };
    slide.onComplete = [this] { CloseControlComp(); };
    startTween(slide);
}

// Runs once the panel is out. The view goes first, then the lock and the service's canvas;
// deactivating this object last means the next activation runs onEnable() and starts a new
// opening.
void MbWebViewMng::CloseControlComp() {
    destroyWebView();
    CmnMng::processFlag = false;
    if (Mibrac::mng != nullptr && Mibrac::mng->canvas != nullptr) {
        Mibrac::mng->canvas->setActive(false);
    }
    gameObject().setActive(false);
}

void MbWebViewMng::destroyWebView() {
    // Both pointers are cleared before the object is destroyed, so nothing run by the destruction
    // can reach the old view through them.
    SceneObject* obj = viewObject_;
    webView = nullptr;
    viewObject_ = nullptr;
    // The scene may have taken the object down already (at the end of the run).
    if (scene().isAlive(obj)) {
        scene().destroy(obj);
    }
}

} // namespace qb
