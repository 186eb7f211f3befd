// Fitting the canvas, scheduling frames, the browser's touch, mouse, key and visibility events; test hooks.
#include "platform/web/WebHost.h"

#include "platform/core/FramePacer.h"
#include "platform/core/Log.h"
#include "platform/services/SettingsStore.h"
#include "platform/standins/InProcessHttpClient.h"
#include "platform/web/IframeWebViewFactory.h"
#include "platform/web/LocalStorageSettingsStore.h"
#include "platform/web/WebAccess.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebHttpClient.h"
#include "platform/web/WebPlatform.h"
#include "platform/web/WebRenderer.h"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace qb {

namespace {

// Sizes the canvas to the viewport (a phone-shaped column on a landscape screen) at the device's pixel
// ratio, up to 2: the art is made for two pixels per point, so a 3x phone would spend 2.25 times the
// memory and drawing on the canvas (and twice that again in the compositor's copies) for sharper text
// edges only; the browser scales the canvas up the rest of the way. out: canvas width, canvas height,
// canvas pixels per CSS pixel.
// clang-format off
EM_JS(void, qb_page_fit, (float* out), {
    const canvas = document.querySelector("#screen");
    const vw = window.innerWidth;
    const vh = window.innerHeight;
    const cssW = vw > vh ? Math.round(vh * 9 / 16) : vw;
    const cssH = vh;
    const ratio = Math.min(window.devicePixelRatio || 1, 2);
    const w = Math.max(1, Math.round(cssW * ratio));
    const h = Math.max(1, Math.round(cssH * ratio));
    if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
    }
    if (canvas.style.width !== cssW + "px" || canvas.style.height !== cssH + "px") {
        canvas.style.width = cssW + "px";
        canvas.style.height = cssH + "px";
    }
    HEAPF32[out >> 2] = w;
    HEAPF32[(out >> 2) + 1] = h;
    HEAPF32[(out >> 2) + 2] = cssW > 0 ? w / cssW : ratio;
});
// clang-format on

// What a test driver asked for before the page loaded (window.quibbetTestHooks); the production page never
// sets it. Bit 0: hooks on; bit 1: no network.
// clang-format off
EM_JS(int, qb_page_test_flags, (), {
    const hooks = window.quibbetTestHooks;
    if (!hooks) {
        return 0;
    }
    return 1 | (hooks.network === false ? 2 : 0);
});
// clang-format on

// clang-format off
EM_JS(double, qb_page_test_seed, (), {
    const hooks = window.quibbetTestHooks;
    return hooks && typeof hooks.seed === "number" && hooks.seed >= 0 ? hooks.seed : -1;
});
// clang-format on

// clang-format off
EM_JS(char*, qb_page_local_publisher, (), {
    const params = new URLSearchParams(location.search);
    const host = location.hostname;
    if (params.get("publisher") !== "self" || !(host === "127.0.0.1" || host === "localhost" || host === "[::1]")) {
        return 0;
    }
    const origin = location.origin;
    const n = lengthBytesUTF8(origin) + 1;
    const p = _malloc(n);
    stringToUTF8(origin, p, n);
    return p;
});
// clang-format on

// clang-format off
EM_JS(void, qb_page_state, (const char* state), { document.body.dataset.state = UTF8ToString(state); });
// clang-format on

// clang-format off
EM_JS(void, qb_page_install_test_hooks, (), {
    const find = function(name) {
        const out = _malloc(16);
        const namePtr = _malloc(lengthBytesUTF8(name) + 1);
        stringToUTF8(name, namePtr, lengthBytesUTF8(name) + 1);
        const found = _qb_test_find(namePtr, out);
        const r = {x : HEAPF32[out >> 2], y : HEAPF32[(out >> 2) + 1], w : HEAPF32[(out >> 2) + 2],
                   h : HEAPF32[(out >> 2) + 3]};
        _free(namePtr);
        _free(out);
        return found ? r : null;
    };
    const setting = function(key) {
        const p = _malloc(lengthBytesUTF8(key) + 1);
        stringToUTF8(key, p, lengthBytesUTF8(key) + 1);
        const v = _qb_test_setting(p);
        _free(p);
        return v;
    };
    window.quibbetTest = {
        find : find,
        setting : setting,
        frames : function() { return _qb_test_frames(); },
        paints : function() { return _qb_test_paints(); },
        pendingTemplates : function() { return _qb_test_pending_templates(); },
        // Pixels of the canvas that differ (by more than rounding) once the shown frame is drawn again whole.
        redrawDiff : function() {
            const c = document.querySelector("#screen");
            const read = function() {
                const copy = document.createElement("canvas");
                copy.width = c.width;
                copy.height = c.height;
                const ctx = copy.getContext("2d", {willReadFrequently : true});
                ctx.drawImage(c, 0, 0);
                return ctx.getImageData(0, 0, c.width, c.height).data;
            };
            const before = read();
            _qb_test_redraw_whole();
            const after = read();
            let n = 0;
            for (let i = 0; i < before.length; i += 4) {
                const d = Math.abs(before[i] - after[i]) + Math.abs(before[i + 1] - after[i + 1]) +
                          Math.abs(before[i + 2] - after[i + 2]);
                n += d > 24 ? 1 : 0;
            }
            return n;
        },
        idle : function() { return _qb_test_idle() !== 0; },
        presses : function() { return _qb_test_presses(); },
        // Pictures by id: decoded, in the last frame rendered, released; frames drawn without one shown before.
        pictures : function() {
            const g = Module.qbGfx;
            const decoded = [];
            const last = [];
            const reduced = [];
            let bytes = 0;
            g.pictures.forEach(function(p, id) {
                if (p.bitmap) {
                    decoded.push(id);
                    bytes += p.bitmap.width * p.bitmap.height * 4;
                }
                if (p.reduced) {
                    reduced.push(id);
                }
                if (p.used === g.frame - 1) {
                    last.push(id);
                }
            });
            // `busy`: pictures being decoded or scaled down; `reduced`: those kept at the size they are drawn;
            // `bytes`: the decoded pixels held.
            return {decoded : decoded, last : last, released : Array.from(g.released), lacking : g.lacking,
                    reduced : reduced, busy : g.busy(), bytes : bytes};
        },
        // Every decoded picture released, as a screen long gone would have them.
        releasePictures : function() { Module.qbGfx.pictures.forEach(function(p, id) { Module.qbGfx.release(id); }); },
    };
});
// clang-format on

// Takes a string the page allocated.
std::string takeString(char* p) {
    if (p == nullptr) {
        return {};
    }
    std::string s(p);
    std::free(p);
    return s;
}

WebHost* current = nullptr;

} // namespace

extern "C" {

// Test hook: the CSS-pixel rectangle of the front-most active object of that name (its collider when it has
// one); 0 when there is none or the hooks are off.
EMSCRIPTEN_KEEPALIVE int qb_test_find(const char* name, float* out) {
    if (current == nullptr || !current->testHooks() || name == nullptr) {
        return 0;
    }
    Scene& scene = current->engine().scene();
    const SceneObject* obj = scene.findActive(name);
    if (obj == nullptr) {
        return 0;
    }
    const PixelRect r = obj->collider ? scene.colliderRect(*obj) : scene.screenRect(*obj);
    const float k = current->pixelRatio();
    out[0] = r.x / k;
    out[1] = r.y / k;
    out[2] = r.w / k;
    out[3] = r.h / k;
    return 1;
}

// Test hook: a number from the settings as the game reads them.
EMSCRIPTEN_KEEPALIVE double qb_test_setting(const char* key) {
    if (current == nullptr || !current->testHooks() || key == nullptr) {
        return 0.0;
    }
    return current->engine().settings().getFloat(key);
}

EMSCRIPTEN_KEEPALIVE double qb_test_presses() {
    return current != nullptr && current->testHooks() ? static_cast<double>(current->presses()) : 0.0;
}

// Test hook: 1 while the loop leaves the picture as it is, nothing moving and nothing due.
EMSCRIPTEN_KEEPALIVE int qb_test_idle() {
    return current != nullptr && current->testHooks() && current->idle() ? 1 : 0;
}

// Test hook: draws the last frame again, whole, over the canvas (which shows it drawn where it changed).
EMSCRIPTEN_KEEPALIVE void qb_test_redraw_whole() {
    if (current != nullptr && current->testHooks()) {
        current->redrawWhole();
    }
}

// Test hook: frames that drew anything on the canvas.
EMSCRIPTEN_KEEPALIVE double qb_test_paints() {
    return current != nullptr && current->testHooks() ? static_cast<double>(current->paints()) : 0.0;
}

// Test hook: templates not parsed and checked yet.
EMSCRIPTEN_KEEPALIVE double qb_test_pending_templates() {
    return current != nullptr && current->testHooks()
               ? static_cast<double>(current->engine().templates().pendingCount())
               : 0.0;
}

EMSCRIPTEN_KEEPALIVE double qb_test_frames() {
    return current != nullptr && current->testHooks() ? static_cast<double>(current->engine().frameCount())
                                                      : 0.0;
}

} // extern "C"

WebHost::WebHost() {
    testHooks_ = (qb_page_test_flags() & 1) != 0;
    current = this;
}

WebHost::~WebHost() {
    if (current == this) {
        current = nullptr;
    }
}

void WebHost::redrawWhole() {
    renderer_->invalidate();
    renderer_->render(engine_->lastDrawList(), "");
}

long WebHost::paints() const {
    return renderer_ ? renderer_->paints() : 0;
}

std::string WebHost::localPublisher() {
    return takeString(qb_page_local_publisher());
}

void WebHost::init() {
    const int flags = qb_page_test_flags();
    settings_ = std::make_unique<LocalStorageSettingsStore>();
    audio_ = std::make_unique<WebAudio>();
    platform_ = std::make_unique<WebPlatform>(WebPlatform::describe());
    renderer_ = std::make_unique<WebRenderer>(canvasSelector);
    if ((flags & 2) == 0) {
        network_ = std::make_unique<WebHttpClient>();
        if (inProcess_) {
            http_ = std::make_unique<InProcessHttpClient>(inProcess_, network_.get());
        }
    }
    EngineServices services;
    services.settings = settings_.get();
    services.audio = audio_.get();
    services.platform = platform_.get();
    services.renderer = renderer_.get();
    services.http = http_ ? http_.get() : network_.get();
    const double seed = qb_page_test_seed();
    engine_ = std::make_unique<Engine>(services, seed >= 0.0 ? static_cast<std::uint64_t>(seed)
                                                             : Random::entropySeed());
    engine_->provide<WebViewFactory>(std::make_shared<IframeWebViewFactory>());
    access_ = std::make_unique<WebAccess>(*engine_);
    fit();
    if (testHooks_) {
        qb_page_install_test_hooks();
    }
}

void WebHost::run() {
    const char* target = canvasSelector;
    emscripten_set_touchstart_callback(target, this, EM_TRUE, &WebHost::onTouch);
    emscripten_set_touchend_callback(target, this, EM_TRUE, &WebHost::onTouch);
    emscripten_set_touchmove_callback(target, this, EM_TRUE, &WebHost::onTouch);
    emscripten_set_touchcancel_callback(target, this, EM_TRUE, &WebHost::onTouch);
    emscripten_set_mousedown_callback(target, this, EM_TRUE, &WebHost::onMouse);
    emscripten_set_mouseup_callback(target, this, EM_TRUE, &WebHost::onMouse);
    emscripten_set_mouseleave_callback(target, this, EM_TRUE, &WebHost::onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, &WebHost::onKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebHost::onVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebHost::onResize);
    renderer_->setOnPictureArrived([this] {
        engine_->scene().requestFrames();
        schedule();
    });
    pacer_ = std::make_unique<FramePacer>(*engine_);
    qb_page_state("running");
    // The first frame now, not at the next animation frame: its pictures start decoding at once.
    tick();
}

void WebHost::schedule() {
    if (stopped_ || engine_->paused() || pacer_ == nullptr) {
        return;
    }
    const double wait = pacer_->waitBeforeFrame();
    idle_ = wait > 0.0;
    if (wait <= 0.0) {
        requestFrame();
        return;
    }
    if (std::isinf(wait) && !frameRequested_) {
        renderer_->releaseHidden();
        if (renderer_->paints() - paintsAtRenew_ >= renewAfterPaints) {
            idle_ = false;
            if (renewTimer_ == 0) {
                renewTimer_ = emscripten_set_timeout(&WebHost::renewThunk, renewAfterMs, this);
            }
        }
    }
    if (frameRequested_ || std::isinf(wait)) {
        // A frame is coming anyway, or nothing will change without input: no timer.
        return;
    }
    const double at = emscripten_get_now() + wait * 1000.0;
    if (timer_ != 0 && timerAt_ <= at) {
        return;
    }
    if (timer_ != 0) {
        emscripten_clear_timeout(static_cast<int>(timer_));
    }
    timerAt_ = at;
    timer_ = emscripten_set_timeout(&WebHost::timerThunk, wait * 1000.0, this);
}

void WebHost::requestFrame() {
    if (frameRequested_) {
        return;
    }
    frameRequested_ = true;
    emscripten_request_animation_frame(&WebHost::frameThunk, this);
}

void WebHost::timerThunk(void* self) {
    auto& host = *static_cast<WebHost*>(self);
    host.timer_ = 0;
    host.requestFrame();
}

EM_BOOL WebHost::frameThunk(double /*time*/, void* self) {
    static_cast<WebHost*>(self)->tick();
    return EM_FALSE;
}

bool WebHost::fit() {
    float out[3] = {0.0F, 0.0F, 1.0F};
    qb_page_fit(out);
    pixelRatio_ = out[2] > 0.0F ? out[2] : 1.0F;
    const int w = static_cast<int>(out[0]);
    const int h = static_cast<int>(out[1]);
    if (w == width_ && h == height_) {
        return false;
    }
    width_ = w;
    height_ = h;
    engine_->setScreenSize(w, h);
    engine_->scene().requestFrames();
    return true;
}

void WebHost::tick() {
    frameRequested_ = false;
    if (stopped_) {
        return;
    }
    fit();
    if (engine_->paused()) {
        return;
    }
    // Steps due at once that move nothing on the screen's clock (a start-up chain going on at every
    // frame, a tap's answer) run back to back within a part of this animation frame instead of one per
    // frame; animations keep one step per frame.
    const double start = emscripten_get_now();
    int steps = 0;
    do {
        pacer_->runFrames(emscripten_get_now() / 1000.0, nullptr);
        ++steps;
        if (engine_->quitRequested()) {
            // A page cannot close itself: the game ends here and the page offers a reload.
            stopped_ = true;
            engine_->shutdown();
            qb_page_state("ended");
            return;
        }
    } while (steps < maxStepsPerFrame && engine_->secondsUntilDue() <= 0.0 &&
             !engine_->scene().tweens().active() && emscripten_get_now() - start < stepBudgetMs);
    access_->afterFrames(pixelRatio_);
    if (!firstScreenShown_ && renderer_ && renderer_->paints() > 0 && !renderer_->picturesPending()) {
        // The title is on the screen whole: sound can be set up now without delaying it, pictures decoded
        // early for it that it did not draw go, and the work that waited for it begins.
        firstScreenShown_ = true;
        audio_->openSoon();
        renderer_->forgetEarlyPictures();
        if (later_) {
            emscripten_set_timeout(&WebHost::laterThunk, 0.0, this);
        }
    }
    schedule();
}

void WebHost::renewThunk(void* self) {
    auto& host = *static_cast<WebHost*>(self);
    host.renewTimer_ = 0;
    if (host.stopped_ || host.engine_->paused() || host.frameRequested_ ||
        !std::isinf(host.pacer_->waitBeforeFrame())) {
        return; // not still: asked for again when it is
    }
    if (host.renderer_->picturesBusy()) {
        // A picture arriving or scaled down is drawn again: the renewal waits for that too.
        host.renewTimer_ = emscripten_set_timeout(&WebHost::renewThunk, renewAfterMs, self);
        return;
    }
    // Drawn at once, in this task: the canvas is never shown cleared.
    host.renderer_->renew(host.engine_->lastDrawList());
    host.paintsAtRenew_ = host.renderer_->paints();
    host.schedule();
}

void WebHost::laterThunk(void* self) {
    auto& host = *static_cast<WebHost*>(self);
    if (host.stopped_ || !host.later_) {
        return;
    }
    const double start = emscripten_get_now();
    bool done = false;
    while (!done && !host.stopped_ && emscripten_get_now() - start < stepBudgetMs) {
        done = host.later_();
    }
    if (done || host.stopped_) {
        host.later_ = nullptr;
    } else {
        emscripten_set_timeout(&WebHost::laterThunk, 0.0, self);
    }
}

void WebHost::fail(const std::string& message) {
    Log::error(message);
    stopped_ = true;
    qb_page_state("failed");
}

void WebHost::down(double cssX, double cssY) {
    pressed_ = true;
    ++presses_;
    engine_->pointerDown(static_cast<float>(cssX) * pixelRatio_, static_cast<float>(cssY) * pixelRatio_);
    schedule();
}

void WebHost::up(double cssX, double cssY) {
    if (!pressed_) {
        return;
    }
    pressed_ = false;
    engine_->pointerUp(static_cast<float>(cssX) * pixelRatio_, static_cast<float>(cssY) * pixelRatio_);
    schedule();
}

void WebHost::cancelPress() {
    // A release away from every collider: the press ends without a tap.
    up(-1.0e6, -1.0e6);
}

EM_BOOL WebHost::onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto& host = *static_cast<WebHost*>(self);
    host.lastTouch_ = emscripten_get_now();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged == 0) {
            continue;
        }
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && host.activeTouch_ < 0) {
            // One finger plays; others are ignored until it lifts.
            host.activeTouch_ = t.identifier;
            host.down(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
        } else if (t.identifier == host.activeTouch_ && type == EMSCRIPTEN_EVENT_TOUCHEND) {
            host.activeTouch_ = -1;
            host.up(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
        } else if (t.identifier == host.activeTouch_ && type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
            host.activeTouch_ = -1;
            host.cancelPress();
        }
    }
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) {
        // Browsers allow sound from a touch's end, not from its start.
        host.audio_->unlock();
    }
    // Handled: the browser neither scrolls nor zooms, nor sends the same touch again as mouse events.
    return EM_TRUE;
}

EM_BOOL WebHost::onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto& host = *static_cast<WebHost*>(self);
    // Some browsers still send compatibility mouse events after a touch; the touch has been handled.
    if (emscripten_get_now() - host.lastTouch_ < 1000.0 || e->button != 0) {
        return EM_TRUE;
    }
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        host.mouseHeld_ = true;
        host.audio_->unlock();
        host.down(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && host.mouseHeld_) {
        host.mouseHeld_ = false;
        host.up(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
    } else if (type == EMSCRIPTEN_EVENT_MOUSELEAVE && host.mouseHeld_) {
        host.mouseHeld_ = false;
        host.cancelPress();
    }
    return EM_TRUE;
}

EM_BOOL WebHost::onKey(int /*type*/, const EmscriptenKeyboardEvent* e, void* self) {
    auto& host = *static_cast<WebHost*>(self);
    host.audio_->unlock();
    if (host.access_ != nullptr && host.access_->key(*e)) {
        host.schedule();
        return EM_TRUE;
    }
    if (std::string(e->key) == "Escape" && e->repeat == 0) {
        // The phone's back key.
        host.engine_->pressBack();
        host.schedule();
        return EM_TRUE;
    }
    return EM_FALSE;
}

EM_BOOL WebHost::onVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* e, void* self) {
    auto& host = *static_cast<WebHost*>(self);
    host.engine_->setPaused(e->hidden != 0);
    host.schedule();
    return EM_FALSE;
}

EM_BOOL WebHost::onResize(int /*type*/, const EmscriptenUiEvent* /*e*/, void* self) {
    auto& host = *static_cast<WebHost*>(self);
    if (host.fit()) {
        host.schedule();
    }
    return EM_FALSE;
}

} // namespace qb
