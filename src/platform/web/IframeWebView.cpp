// The page's script that makes, places, loads and removes the sandboxed iframes, and the wait for a load.
#include "platform/web/IframeWebView.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <emscripten.h>

namespace qb {

namespace {

// The page's views by id, each a box over the canvas holding the iframe and a spinner. The iframe runs
// sandboxed in an origin of its own: an embedded page can neither reach the game's storage nor steer the
// game's page, and its links open in a new tab.
// clang-format off
EM_JS(void, qb_webview_create, (int id), {
    const views = window.qbWebViews || (window.qbWebViews = {});
    const box = document.createElement("div");
    box.className = "qb-webview";
    box.hidden = true;
    const frame = document.createElement("iframe");
    frame.setAttribute("sandbox", "allow-scripts allow-forms allow-popups allow-popups-to-escape-sandbox");
    frame.setAttribute("referrerpolicy", "no-referrer");
    frame.title = "web view";
    const spinner = document.createElement("div");
    spinner.className = "qb-webview-spinner";
    spinner.hidden = true;
    box.appendChild(frame);
    box.appendChild(spinner);
    document.body.appendChild(box);
    const view = {box : box, frame : frame, spinner : spinner, loaded : false};
    frame.addEventListener("load", function() {
        if (frame.src) {
            view.loaded = true;
        }
    });
    views[id] = view;
});
// clang-format on

// Lays the box over the canvas's device-pixel rectangle (x, y from the top left).
// clang-format off
EM_JS(void, qb_webview_place, (int id, float x, float y, float w, float h), {
    const view = window.qbWebViews && window.qbWebViews[id];
    const canvas = document.querySelector("#screen");
    if (!view || !canvas || canvas.width === 0) {
        return;
    }
    const at = canvas.getBoundingClientRect();
    const k = at.width / canvas.width;
    const s = view.box.style;
    s.left = (at.left + x * k) + "px";
    s.top = (at.top + y * k) + "px";
    s.width = Math.max(0, w * k) + "px";
    s.height = Math.max(0, h * k) + "px";
});
// clang-format on

// clang-format off
EM_JS(void, qb_webview_load, (int id, const char* url), {
    const view = window.qbWebViews && window.qbWebViews[id];
    if (!view) {
        return;
    }
    view.loaded = false;
    const address = UTF8ToString(url);
    if (address) {
        view.frame.src = address;
    } else {
        view.frame.removeAttribute("src");
    }
});
// clang-format on

// clang-format off
EM_JS(void, qb_webview_show, (int id, int shown, int spinner), {
    const view = window.qbWebViews && window.qbWebViews[id];
    if (view) {
        view.box.hidden = !shown;
        view.spinner.hidden = !spinner;
    }
});
// clang-format on

// clang-format off
EM_JS(int, qb_webview_loaded, (int id), {
    const view = window.qbWebViews && window.qbWebViews[id];
    return view && view.loaded ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(void, qb_webview_destroy, (int id), {
    const view = window.qbWebViews && window.qbWebViews[id];
    if (view) {
        view.box.remove();
        delete window.qbWebViews[id];
    }
});
// clang-format on

int nextId = 1;

std::string withoutQuery(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

} // namespace

bool IframeWebView::embeddable(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

void IframeWebView::awake() {
    id_ = nextId++;
    qb_webview_create(id_);
    refresh();
}

void IframeWebView::update(float dt) {
    place();
    if (!loading_) {
        return;
    }
    waited_ += dt;
    if (qb_webview_loaded(id_) != 0) {
        loading_ = false;
        refresh();
        return;
    }
    if (waited_ >= loadTimeoutSeconds) {
        // An iframe reports no failure: after a while the spinner stops covering whatever did arrive.
        Log::error("Web view: the page did not finish loading: " + Log::excerpt(withoutQuery(url_)));
        loading_ = false;
        refresh();
        return;
    }
    scene().requestFrames();
}

void IframeWebView::onEnable() {
    refresh();
}

void IframeWebView::onDisable() {
    qb_webview_show(id_, 0, 0);
}

void IframeWebView::onDestroy() {
    qb_webview_destroy(id_);
    rect_ = nullptr;
}

void IframeWebView::followRect(const SceneObject& rect) {
    rect_ = &rect;
    place();
}

void IframeWebView::place() {
    if (rect_ == nullptr) {
        return;
    }
    if (!scene().isAlive(rect_)) {
        rect_ = nullptr;
        return;
    }
    const PixelRect r = scene().screenRect(*rect_);
    qb_webview_place(id_, r.x, r.y, r.w, r.h);
}

void IframeWebView::setSpinner(bool shown) {
    spinnerWanted_ = shown;
    refresh();
}

void IframeWebView::load(const std::string& url) {
    url_ = url;
    waited_ = 0.0F;
    const bool web = embeddable(url);
    loading_ = web;
    qb_webview_load(id_, web ? url.c_str() : "");
    if (web) {
        Log::info("Web view: " + Log::excerpt(withoutQuery(url)));
        scene().requestFrames();
    }
    refresh();
}

void IframeWebView::showNow() {
    visible_ = true;
    place();
    refresh();
}

void IframeWebView::refresh() {
    if (id_ == 0) {
        return;
    }
    const bool shown = visible_ && gameObject().activeInHierarchy();
    qb_webview_show(id_, shown ? 1 : 0, shown && spinnerWanted_ && loading_ ? 1 : 0);
}

} // namespace qb
