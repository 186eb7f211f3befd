// Laying out the publisher's web view screen and opening the privacy page in it.
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "publisher/MbWebViewMng.h"
#include "publisher/Mibrac.h"
#include "publisher/MibracHooks.h"

namespace qb {

namespace {

// The screen that `webviewMng` points to comes first. Without one, the component is looked up on
// the service's web view object, and the result is null if there is no service or no such object.
MbWebViewMng* webViewScreen() {
    if (Mibrac::webviewMng != nullptr) {
        return Mibrac::webviewMng;
    }
    if (Mibrac::mng != nullptr && Mibrac::mng->WebViewObj != nullptr) {
        return Mibrac::mng->WebViewObj->getComponent<MbWebViewMng>();
    }
    return nullptr;
}

} // namespace

void layOutWebView() {
    if (MbWebViewMng* screen = webViewScreen()) {
        screen->Init();
    }
}

void openPrivacyPage() {
    Mibrac* service = Mibrac::mng;
    if (service == nullptr || service->WebViewObj == nullptr) {
        Log::error("Privacy page: the publisher service has no web view screen");
        return;
    }
    // The page type is set before the objects are switched on, so code that runs on activation
    // already finds "privacy".
    MbWebViewMng::type = "privacy";
    if (service->canvas != nullptr) {
        service->canvas->setActive(true);
    }
    service->WebViewObj->setActive(true);
}

} // namespace qb
