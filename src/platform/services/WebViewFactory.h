// The interface that makes web views, each on a new object of its own.
#pragma once

namespace qb {

class Scene;
class WebView;

// Makes web views; installed on the engine by the host (desktop stand-in unless another is provided).
class WebViewFactory {
  public:
    WebViewFactory() = default;
    virtual ~WebViewFactory() = default;
    WebViewFactory(const WebViewFactory&) = delete;
    WebViewFactory& operator=(const WebViewFactory&) = delete;
    WebViewFactory(WebViewFactory&&) = delete;
    WebViewFactory& operator=(WebViewFactory&&) = delete;

    // A new top-level object carrying a hidden web view; destroying the object destroys the view.
    virtual WebView& create(Scene& scene) = 0;
};

} // namespace qb
