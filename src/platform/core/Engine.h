// The engine core: scene, content, services and the frame loop that a host drives.
#pragma once

#include "platform/core/Announcer.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/FocusNavigator.h"
#include "platform/core/ImageLibrary.h"
#include "platform/core/Key.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLibrary.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace qb {

class Audio;
class HttpClient;
class Platform;
class Renderer;
class SettingsStore;

struct EngineServices {
    SettingsStore* settings = nullptr;
    Audio* audio = nullptr;
    Platform* platform = nullptr;
    Renderer* renderer = nullptr; // null: nothing is drawn
    HttpClient* http = nullptr;   // null: no network
};

// The engine core: scene, content, services and the frame loop. The host (desktop backend, tests, scripted
// runs) owns it, feeds it input and calls frame() with the time step it chooses.
class Engine {
  public:
    // The largest frame step handed to components, so a suspended app adds nothing to the match clock.
    static constexpr float maxFrameStep = 1.0F / 3.0F;
    // How often an idle host looks at network transfers in flight.
    static constexpr double httpPollSeconds = 0.02;

    Engine(EngineServices services, std::uint64_t seed);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    Engine(Engine&&) = delete;
    Engine& operator=(Engine&&) = delete;

    Scene& scene() { return *scene_; }
    SettingsStore& settings() { return *services_.settings; }
    Audio& audio() { return *services_.audio; }
    Audio* audioPtr() { return services_.audio; }
    Platform& platform() { return *services_.platform; }
    Renderer* renderer() { return services_.renderer; }
    HttpClient* http() { return services_.http; }
    Random& random() { return random_; }
    ImageLibrary& images() { return images_; }
    TemplateLibrary& templates() { return templates_; }
    ComponentRegistry& components() { return components_; }
    [[nodiscard]] const std::string& contentDir() const { return contentDir_; }

    // Scans the pictures and loads every template; problems are appended to `errors`.
    bool loadContent(const std::string& contentDir, std::vector<std::string>& errors);
    // As loadContent, but each template is parsed when first asked for: templates().checkPending() checks
    // the rest later (a page shows its first screen first).
    bool openContent(const std::string& contentDir, std::vector<std::string>& errors);
    void setContentDir(const std::string& dir) { contentDir_ = dir; }

    // Creates a screen from a template; logs and returns null for an unknown or null template.
    SceneObject* instantiate(const std::string& templateName, SceneObject* parent = nullptr);
    SceneObject* instantiate(const Template* t, SceneObject* parent = nullptr);

    void setScreenSize(int width, int height);

    // One frame of `dt` seconds (capped at maxFrameStep). A host catching its clock up over several frames
    // draws only the last: `draw` false skips the drawing (a capture waits for the next drawn frame).
    void frame(float dt, bool draw = true);

    // Input, in device pixels; handled at the start of the next frame.
    void pointerDown(float px, float py);
    void pointerUp(float px, float py);
    void tapAt(float px, float py);
    void pressBack();
    [[nodiscard]] bool backPressedThisFrame() const { return backThisFrame_; }
    // A key of a keyboard or controller: moves the focus or taps the focused object (Back is pressBack).
    void keyDown(Key key);
    FocusNavigator& navigator() { return navigator_; }
    // What the game says for a screen reader.
    Announcer& announcer() { return announcer_; }
    // The texts for those who do not see the screen follow the system language, as the alerts do.
    [[nodiscard]] bool japanese() const;

    void setPaused(bool paused);
    [[nodiscard]] bool paused() const { return paused_; }
    void requestQuit();
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }
    // Runs the quit calls once.
    void shutdown();

    // The next drawn frame is written to this PNG file; when captures show the shown frame, the last drawn
    // frame is written at once, as the person at the window sees it, and no frame is made due.
    void requestCapture(const std::string& path);
    void setCaptureShownFrame(bool shown) { captureShown_ = shown; }
    [[nodiscard]] bool lastCaptureOk() const { return lastCaptureOk_; }

    [[nodiscard]] double time() const { return time_; }
    [[nodiscard]] float deltaTime() const { return dt_; }
    [[nodiscard]] long frameCount() const { return frame_; }
    // Frames drawn (and so shown by a window) so far.
    [[nodiscard]] long framesDrawn() const { return framesDrawn_; }
    // Times the app was sent to the background so far.
    [[nodiscard]] long suspensions() const { return suspensions_; }
    // Input waits for the next frame.
    [[nodiscard]] bool inputPending() const { return inputPending_; }
    // Something will change without input: the host may otherwise sleep until the next event.
    [[nodiscard]] bool needsFrames() const;
    [[nodiscard]] double secondsUntilDue() const;

    [[nodiscard]] Vec2 measureText(const std::string& text, float fontPixels, float wrapWidth) const;
    // What the last drawn frame showed.
    [[nodiscard]] const std::vector<DrawItem>& lastDrawList() const { return drawList_; }
    // What a frame drawn now would show (the scene laid out as it stands, no frame run).
    [[nodiscard]] std::vector<DrawItem> currentDrawList();

    // Platform services (share sheet, leaderboard, review, tracking, web view, ad SDKs, wall clock) and the
    // game's configuration, keyed by their type. The host and the app's composition install them before the
    // first scene; tests install scripted ones. Null when not installed: the caller decides what "none"
    // means.
    template <class T> void provide(std::shared_ptr<T> service) {
        servicesByType_[std::type_index(typeid(T))] = std::move(service);
    }
    template <class T> [[nodiscard]] T* service() const {
        const auto it = servicesByType_.find(std::type_index(typeid(T)));
        return it == servicesByType_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

  private:
    struct PointerEvent {
        bool down;
        float x;
        float y;
    };
    void handleInput();
    void drawFrame();

    EngineServices services_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> servicesByType_;
    Random random_;
    ImageLibrary images_;
    TemplateLibrary templates_;
    ComponentRegistry components_;
    std::string contentDir_;
    std::unique_ptr<Scene> scene_;
    FocusNavigator navigator_;
    Announcer announcer_;
    std::vector<PointerEvent> pointer_;
    std::vector<Key> keys_;
    SceneObject* pressed_ = nullptr;
    bool backQueued_ = false;
    bool backThisFrame_ = false;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    bool inputPending_ = false;
    // The scene changed after the last drawing (a screen destroyed at the end of the frame, a routine
    // resumed there, the app resumed): the picture shown is out of date until the next drawn frame.
    bool redrawDue_ = false;
    bool captureShown_ = false;
    std::string capturePath_;
    bool lastCaptureOk_ = false;
    std::vector<DrawItem> drawList_;
    double time_ = 0.0;
    float dt_ = 0.0F;
    long frame_ = 0;
    long framesDrawn_ = 0;
    long suspensions_ = 0;
};

} // namespace qb
