// The web view screen of the publisher service: a panel sliding in from below over the platform's web view.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string>

namespace qb {

struct AppConfig;
class SceneObject;
class WebView;
struct TextElement;

// The web view screen on the publisher service's canvas: a panel that slides in from below with a top
// bar (title, close button) over an area in which the platform's web view shows the page.
//
// Layout, in canvas units: `Content` is centred and as large as the canvas; `TopObj` and `WebviewObjRect`
// hang from the panel's top edge (their images pivot at the top centre), so their vertical positions are
// offsets from that edge, and the area's size is the panel's size plus a difference.
class MbWebViewMng final : public Component {
  public:
    static constexpr float slideSeconds = 0.2F;
    static constexpr float safeAreaTopOffset = -40.0F;
    static constexpr float bottomReserve = 102.0F;

    SceneObject* Content = nullptr;
    SceneObject* TopObj = nullptr;
    TextElement* TitleText = nullptr;
    SceneObject* WebviewObjRect = nullptr;
    static WebView* webView; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
    std::string Url;
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): class-wide by design, set by whoever
    // opens the screen
    static std::string type;
    static std::string title;
    static std::string page;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    void fields(FieldBinder& b) override;
    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    [[nodiscard]] const char* typeName() const override { return "MbWebViewMng"; }

    void Init();
    Routine Show();
    void OpenControlComp();
    void OnCloseButton();
    void ContentMove(float next);
    void CloseControlComp();

    // Address and title of a page kind ("help", "privacy", "other"); false for any other kind.
    static bool choosePage(const AppConfig& config, const std::string& kind, bool japanese, bool kids,
                           const std::string& path, const std::string& otherPage,
                           const std::string& otherTitle, std::string& url, std::string& pageTitle);

    // Layout values as the formulas see them (offsets from the panel's top edge, size differences).
    [[nodiscard]] float topBarY() const { return topPos_.y; }
    [[nodiscard]] Vec2 areaPosition() const { return areaPos_; }
    [[nodiscard]] Vec2 areaSizeDelta() const { return areaSizeDelta_; }
    [[nodiscard]] float contentY() const { return contentY_; }

    static void resetStatics();

  private:
    [[nodiscard]] Vec2 canvasSize() const;
    [[nodiscard]] float slideDistance() const;
    void applyLayout();
    void destroyWebView();

    Vec2 contentSize_;
    float contentY_ = 0.0F;
    Vec2 topPos_;
    Vec2 areaPos_;
    Vec2 areaSizeDelta_;
    SceneObject* viewObject_ = nullptr;
    bool laidOut_ = false;
};

} // namespace qb
