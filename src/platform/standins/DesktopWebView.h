// The desktop's web view, which shows a page's title and address and opens the page in the system browser.
#pragma once

#include "platform/services/WebView.h"

#include <string>

namespace qb {

class SceneObject;

// The desktop's web view: no browser can be embedded, so its area shows the page's title and address
// and the page itself opens in the system browser once it has loaded.
class DesktopWebView final : public WebView {
  public:
    static constexpr int sortBase = 1080;
    static constexpr int loadTimeoutSeconds = 30;

    void awake() override;
    void update(float dt) override;
    [[nodiscard]] const char* typeName() const override { return "DesktopWebView"; }

    void followRect(const SceneObject& rect) override;
    void setSpinner(bool shown) override;
    void setBackKeyHandled(bool handled) override { backKeyHandled_ = handled; }
    void load(const std::string& url) override;
    void showNow() override;

    [[nodiscard]] bool visible() const override { return visible_; }
    [[nodiscard]] bool backKeyHandled() const override { return backKeyHandled_; }
    [[nodiscard]] const std::string& url() const override { return url_; }

    [[nodiscard]] bool loading() const { return loading_; }
    [[nodiscard]] bool failed() const { return failed_; }
    [[nodiscard]] bool spinnerShown() const;
    [[nodiscard]] const std::string& pageTitle() const { return pageTitle_; }
    [[nodiscard]] const std::string& statusText() const;

    // The text of the page's <title>, entities decoded and whitespace folded; "" when there is none.
    static std::string titleOf(const std::string& html);

  private:
    Routine fetch(std::string url, long generation);
    void finishLoad(bool ok, const std::string& title);
    void refresh();

    SceneObject* view_ = nullptr;
    SceneObject* page_ = nullptr;
    SceneObject* spinner_ = nullptr;
    SceneObject* title_ = nullptr;
    SceneObject* address_ = nullptr;
    SceneObject* status_ = nullptr;
    std::string url_;
    std::string pageTitle_;
    long generation_ = 0;
    float spin_ = 0.0F;
    bool spinnerWanted_ = false;
    bool loading_ = false;
    bool failed_ = false;
    bool visible_ = false;
    bool backKeyHandled_ = true;
};

} // namespace qb
