// The factory of the page's iframe web views.
#pragma once

#include "platform/services/WebViewFactory.h"

namespace qb {

// Makes the page's iframe web views.
class IframeWebViewFactory final : public WebViewFactory {
  public:
    WebView& create(Scene& scene) override;
};

} // namespace qb
