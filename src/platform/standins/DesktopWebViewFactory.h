// The factory of the desktop stand-in web views.
#pragma once

#include "platform/services/WebViewFactory.h"

namespace qb {

// Makes the desktop stand-in web views.
class DesktopWebViewFactory final : public WebViewFactory {
  public:
    WebView& create(Scene& scene) override;
};

} // namespace qb
