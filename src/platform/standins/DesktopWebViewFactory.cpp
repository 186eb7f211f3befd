// Making a desktop web view on a new object of its own.
#include "platform/standins/DesktopWebViewFactory.h"

#include "platform/core/Scene.h"
#include "platform/standins/DesktopWebView.h"

#include <memory>

namespace qb {

WebView& DesktopWebViewFactory::create(Scene& scene) {
    SceneObject& obj = scene.createObject("WebViewObject");
    DesktopWebView& view = obj.addComponent(std::make_unique<DesktopWebView>());
    scene.activate(obj);
    return view;
}

} // namespace qb
