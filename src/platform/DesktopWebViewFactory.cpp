/*
 * Creates web views as components on new scene objects, activating the object only after the view
 * is attached.
 */
#include "platform/DesktopWebViewFactory.h"

#include "platform/DesktopWebView.h"
#include "platform/Scene.h"

#include <memory>

namespace qb {

WebView& DesktopWebViewFactory::create(Scene& scene) {
    SceneObject& obj = scene.createObject("WebViewObject");
    DesktopWebView& view = obj.addComponent(std::make_unique<DesktopWebView>());
    scene.activate(obj);
    return view;
}

} // namespace qb
