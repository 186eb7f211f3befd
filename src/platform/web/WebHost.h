// The page's host: the engine on the browser's services, its canvas, its input and its animation frames.
#pragma once

#include "platform/core/Engine.h"
#include "platform/standins/InProcessHttpClient.h"

#include <emscripten/html5.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace qb {

class FramePacer;
class LocalStorageSettingsStore;
class WebAccess;
class WebAudio;
class WebHttpClient;
class WebPlatform;
class WebRenderer;

// The page's host: builds the engine on the browser's services, sizes the canvas to the viewport at the
// device's pixel ratio, feeds it touches and clicks, runs a frame per animation frame and pauses while the
// page is hidden. What runs in it (the components, the content, the first scene) the app composes.
class WebHost {
  public:
    static constexpr const char* canvasSelector = "#screen";
    static constexpr const char* contentDir = "/content";

    WebHost();
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;
    WebHost(WebHost&&) = delete;
    WebHost& operator=(WebHost&&) = delete;

    // Before init(): the requests this responder answers are served inside the page, the others by the
    // network client.
    void setInProcessAnswers(InProcessHttpClient::Responder responder) { inProcess_ = std::move(responder); }
    // The browser's services and the engine on them, with the canvas fitted to the page.
    void init();
    Engine& engine() { return *engine_; }
    // The origin of a page served by the local development server that asked (?publisher=self) to query
    // that same server; "" otherwise. Only a loopback origin qualifies, so a link can never point a
    // player's game at another server.
    [[nodiscard]] static std::string localPublisher();

    // Once the app has created the first scene: takes input, installs the test hooks when asked, and hands
    // the frame loop to the browser; returns at once.
    void run();
    // Work the first screen need not wait for, such as checking the rest of the content: once that screen
    // is on the canvas whole, `slice` is called between animation frames, a few milliseconds' worth at a
    // time, until it returns true (nothing left).
    void afterFirstScreen(std::function<bool()> slice) { later_ = std::move(slice); }
    // Stops the game: `message` is logged and the page says that something went wrong.
    void fail(const std::string& message);
    // The test hook's view of the screen: device pixels per CSS pixel.
    [[nodiscard]] float pixelRatio() const { return pixelRatio_; }
    [[nodiscard]] bool testHooks() const { return testHooks_; }
    // Presses handed to the engine: one per touch or click, never both for one touch.
    [[nodiscard]] long presses() const { return presses_; }
    // Nothing is due within a frame (nor the canvas's renewal): the page waits for input or a timer, drawing
    // nothing.
    [[nodiscard]] bool idle() const { return idle_; }
    // Frames that drew anything on the canvas.
    [[nodiscard]] long paints() const;
    // Draws the frame on the canvas again, whole (a test compares it with the frame drawn where it changed).
    void redrawWhole();

  private:
    // Steps run back to back in one animation frame, at most, and the time they may take.
    static constexpr int maxStepsPerFrame = 16;
    static constexpr double stepBudgetMs = 8.0;
    // A screen that drew this many frames since its canvas was last set up anew, and then stood still this
    // long with no picture on its way, has its canvas renewed: once after a screen's entrance, not within
    // it (a picture being decoded pauses it), nor after the title's few frames or a button's press.
    static constexpr long renewAfterPaints = 20;
    static constexpr double renewAfterMs = 500.0;

    static EM_BOOL frameThunk(double time, void* self);
    static void timerThunk(void* self);
    static void laterThunk(void* self);
    static void renewThunk(void* self);
    static EM_BOOL onResize(int type, const EmscriptenUiEvent* e, void* self);
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);

    void tick();
    // Asks for the next frame when the engine has something due: at the next animation frame, after a
    // timer, or (nothing due) only when input comes.
    void schedule();
    void requestFrame();
    // Fits the canvas to the page; true when the screen size changed.
    bool fit();
    void down(double cssX, double cssY);
    void up(double cssX, double cssY);
    void cancelPress();

    std::unique_ptr<LocalStorageSettingsStore> settings_;
    std::unique_ptr<WebAudio> audio_;
    std::unique_ptr<WebPlatform> platform_;
    std::unique_ptr<WebRenderer> renderer_;
    std::unique_ptr<WebHttpClient> network_;
    std::unique_ptr<HttpClient> http_; // the in-process answers, in front of the network
    InProcessHttpClient::Responder inProcess_;
    std::function<bool()> later_;
    bool firstScreenShown_ = false;
    long paintsAtRenew_ = 0;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<WebAccess> access_; // keys, the hidden mirror and the live region
    bool testHooks_ = false;
    int width_ = 0;
    int height_ = 0;
    float pixelRatio_ = 1.0F;
    std::unique_ptr<FramePacer> pacer_;
    bool frameRequested_ = false;
    long timer_ = 0;
    long renewTimer_ = 0;
    double timerAt_ = 0.0;
    double lastTouch_ = -1e9;
    long activeTouch_ = -1;
    bool mouseHeld_ = false;
    bool pressed_ = false;
    bool stopped_ = false;
    bool idle_ = false;
    long presses_ = 0;
};

} // namespace qb
