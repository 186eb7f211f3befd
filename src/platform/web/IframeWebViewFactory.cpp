// Making an iframe web view on a new object of its own.
#include "platform/web/IframeWebViewFactory.h"

#include "platform/core/Scene.h"
#include "platform/web/IframeWebView.h"

#include <memory>

namespace qb {

WebView& IframeWebViewFactory::create(Scene& scene) {
    SceneObject& obj = scene.createObject("WebViewObject");
    IframeWebView& view = obj.addComponent(std::make_unique<IframeWebView>());
    scene.activate(obj);
    return view;
}

} // namespace qb
