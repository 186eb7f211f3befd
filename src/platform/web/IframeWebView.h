// The page's web view: an iframe laid over the canvas at the rectangle it follows, with a spinner.
#pragma once

#include "platform/services/WebView.h"

#include <string>

namespace qb {

class SceneObject;

// The page's web view: an iframe of the page laid over the canvas at the rectangle it follows, with a
// spinner until the page has loaded.
class IframeWebView final : public WebView {
  public:
    static constexpr float loadTimeoutSeconds = 30.0F;

    void awake() override;
    void update(float dt) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    [[nodiscard]] const char* typeName() const override { return "IframeWebView"; }

    void followRect(const SceneObject& rect) override;
    void setSpinner(bool shown) override;
    void setBackKeyHandled(bool handled) override { backKeyHandled_ = handled; }
    void load(const std::string& url) override;
    void showNow() override;

    [[nodiscard]] bool visible() const override { return visible_; }
    [[nodiscard]] bool backKeyHandled() const override { return backKeyHandled_; }
    [[nodiscard]] const std::string& url() const override { return url_; }

    [[nodiscard]] bool loading() const { return loading_; }

    // Only web addresses are embedded; anything else shows an empty page.
    static bool embeddable(const std::string& url);

  private:
    void place();
    void refresh();

    int id_ = 0;
    const SceneObject* rect_ = nullptr;
    std::string url_;
    float waited_ = 0.0F;
    bool spinnerWanted_ = false;
    bool loading_ = false;
    bool visible_ = false;
    bool backKeyHandled_ = true;
};

} // namespace qb
