// The interface of a page view shown over part of the screen, on an object of its own.
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace qb {

class SceneObject;

// A page view over part of the screen. It lives on an object of its own (see WebViewFactory) and goes
// away with that object. It starts hidden.
class WebView : public Component {
  public:
    // Takes the on-screen position and size of `rect`; call again whenever the rectangle moves.
    virtual void followRect(const SceneObject& rect) = 0;
    virtual void setSpinner(bool shown) = 0;
    // When not handled, the back key reaches the app as if no page were open.
    virtual void setBackKeyHandled(bool handled) = 0;
    virtual void load(const std::string& url) = 0;
    // Visible at once, without fade or slide.
    virtual void showNow() = 0;

    [[nodiscard]] virtual bool visible() const = 0;
    [[nodiscard]] virtual bool backKeyHandled() const = 0;
    [[nodiscard]] virtual const std::string& url() const = 0;
};

} // namespace qb
