// The desktop host: SDL, the services of a desktop run, the engine, and the loops that drive it.
#pragma once

#include "platform/script/AppOptions.h"
#include "platform/standins/InProcessHttpClient.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <utility>

namespace qb {

class CurlHttpClient;
class DesktopPlatform;
class Engine;
class ScriptRunner;
class SdlAudio;
class SdlInput;
class SdlRenderer;
class SqliteSettingsStore;

// The desktop host: SDL, the services of a desktop run, the engine, and the loops that drive it. Frames are
// drawn into a picture of the emulated phone screen; a window (unless headless) shows it letterboxed.
class SdlHost {
  public:
    explicit SdlHost(AppOptions options);
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;
    SdlHost(SdlHost&&) = delete;
    SdlHost& operator=(SdlHost&&) = delete;

    // Before init(): the requests this responder answers are served inside the process, the others by the
    // network client.
    void setInProcessAnswers(InProcessHttpClient::Responder responder) { inProcess_ = std::move(responder); }
    // SDL, the window, the services and the engine; on failure `error` says what and how to fix it.
    bool init(const std::string& contentDir, std::string& error);
    Engine& engine() { return *engine_; }

    // Plays until the app quits: a frame only when something is due (FramePacer), asleep in between.
    void runInteractive();
    // Drives a script: on the simulated clock headless, in real time in a window. Returns the exit code.
    int runScript(ScriptRunner& runner, const std::string& path);

  private:
    // The steps of init(): SDL, its image and text libraries and the window; the store, sound, renderer
    // and network; the engine over them.
    bool startSdl(const std::string& contentDir, std::string& error);
    bool makeServices(const std::string& contentDir, std::string& error);
    void makeEngine();
    bool openWindow(std::string& error);
    void handleEvent(const SDL_Event& e);
    void pumpEvents();
    void present();
    void updateLetterbox();
    [[nodiscard]] SDL_FPoint windowToDevice(float wx, float wy) const;
    // After a drawn frame: shows it in the window.
    void presentFrame();
    // Logs, once, how long after the process started the first frame was drawn (headless) or shown.
    void logFirstFrame();

    AppOptions options_;
    bool sdlStarted_ = false;
    bool firstFrameLogged_ = false;
    SDL_Window* window_ = nullptr;
    bool repaintAll_ = true; // the bars beside the screen too (a new or uncovered window)
    SDL_Rect letterbox_{0, 0, 0, 0};
    float pixelRatio_ = 1.0F; // output pixels per window coordinate (HiDPI)
    std::unique_ptr<SqliteSettingsStore> settings_;
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<DesktopPlatform> platform_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<CurlHttpClient> network_;
    InProcessHttpClient::Responder inProcess_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<SdlInput> input_;
};

} // namespace qb
