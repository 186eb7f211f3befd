// Starting SDL, the window and the services; window events as input; the interactive and scripted loops.
#include "platform/sdl/SdlHost.h"

#include "platform/core/Engine.h"
#include "platform/core/FramePacer.h"
#include "platform/core/Log.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/script/ScriptRunner.h"
#include "platform/script/SimulatedHost.h"
#include "platform/sdl/DesktopPlatform.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlClipboard.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sqlite/SqliteSettingsStore.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <malloc.h>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace qb {

namespace {

double nowSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

bool hasDisplayEnvironment() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return (x != nullptr && *x != '\0') || (w != nullptr && *w != '\0') ||
           (driver != nullptr && *driver != '\0');
}

// SDL falls back to a driver that shows nothing when no display can be opened; only asked for by name is
// such a driver a window.
bool invisibleVideoDriver() {
    const char* current = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (current == nullptr) {
        return true;
    }
    const std::string name = current;
    return (name == "offscreen" || name == "dummy") &&
           (asked == nullptr || std::string(asked).find(name) == std::string::npos);
}

std::string displayName() {
    const char* w = std::getenv("WAYLAND_DISPLAY");
    const char* x = std::getenv("DISPLAY");
    if (w != nullptr && *w != '\0') {
        return std::string("WAYLAND_DISPLAY=") + w;
    }
    return std::string("DISPLAY=") + (x != nullptr ? x : "");
}

// From the kernel's record of the process start (the clock ticks since boot) to now; -1 where unknown.
long millisecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0.0;
    if (close == std::string::npos || !(uptimeFile >> uptime)) {
        return -1;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Field 22 of the record; the first two (pid and name) are before the closing parenthesis.
    for (int i = 3; i <= 22 && (fields >> field); ++i) {
    }
    const long ticks = sysconf(_SC_CLK_TCK);
    if (ticks <= 0 || field.empty()) {
        return -1;
    }
    const double started = std::strtod(field.c_str(), nullptr) / static_cast<double>(ticks);
    return std::lround((uptime - started) * 1000.0);
}

} // namespace

SdlHost::SdlHost(AppOptions options) : options_(std::move(options)) {}

SdlHost::~SdlHost() {
    input_.reset();
    engine_.reset();
    renderer_.reset();
    audio_.reset();
    http_.reset();
    network_.reset();
    settings_.reset();
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (sdlStarted_) {
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
}

bool SdlHost::init(const std::string& contentDir, std::string& error) {
    // Pictures come and go in blocks of hundreds of kilobytes. Taken from the heap, freed ones stay in the
    // process (glibc raises its threshold for mapping blocks of their own each time one is freed); mapped
    // on their own, a freed one goes back to the system at once.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    if (!startSdl(contentDir, error) || !makeServices(contentDir, error)) {
        return false;
    }
    makeEngine();
    return true;
}

bool SdlHost::startSdl(const std::string& contentDir, std::string& error) {
    if (options_.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    } else if (!hasDisplayEnvironment()) {
        error =
            "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set). Run with --headless for a run "
            "without a window, or start the game under a display server, e.g. `xvfb-run -a quibbet`.";
        return false;
    }
    // A touch must arrive once, as a touch, and never again as a mouse click (and the other way round).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error = std::string("Cannot start SDL: ") + SDL_GetError() +
                (options_.headless ? "" : ". Run with --headless if there is no display.");
        return false;
    }
    sdlStarted_ = true;
    if (!options_.headless && invisibleVideoDriver()) {
        error = "Cannot open the display (" + displayName() + "): no window could be shown there. Run with " +
                "--headless for a run without a window, or start the game under a display server, e.g. " +
                "`xvfb-run -a quibbet`.";
        return false;
    }
    // Taps are press and release; motion would only wake an idle loop for nothing.
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_EventState(SDL_FINGERMOTION, SDL_IGNORE);
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) {
        error = std::string("Cannot start the text renderer: ") + TTF_GetError();
        return false;
    }
    if (!options_.headless) {
        if (!openWindow(error)) {
            return false;
        }
        if (SDL_Surface* icon = IMG_Load((contentDir + "/images/icon/quibbet.png").c_str());
            icon != nullptr) {
            SDL_SetWindowIcon(window_, icon);
            SDL_FreeSurface(icon);
        }
    }
    return true;
}

bool SdlHost::makeServices(const std::string& contentDir, std::string& error) {
    PlatformInfo info = DesktopPlatform::describe(options_);
    settings_ = SqliteSettingsStore::open(info.persistentDataPath + "/settings.db");
    // What the start-up writes (a first start writes every default) goes in one batch, durable when the first
    // frame is shown: one sync of the disk instead of one for each value.
    settings_->beginBatch();
    audio_ = std::make_unique<SdlAudio>(options_.headless);
    // A scripted run never opens the system browser: the addresses are logged and recorded instead.
    platform_ = std::make_unique<DesktopPlatform>(std::move(info), options_.script.empty());
    renderer_ = std::make_unique<SdlRenderer>(options_.screenWidth, options_.screenHeight,
                                              contentDir + "/fonts/MTLmr3m.ttf");
    if (!renderer_->ok()) {
        error = "Cannot create the renderer";
        return false;
    }
    renderer_->setOnlyCaptures(options_.headless);
    if (options_.headless) {
        // Headless, a frame is drawn to be captured: it counts once drawn, not once its capture is written.
        renderer_->setOnDrawn([this] { logFirstFrame(); });
    }
    network_ = std::make_unique<CurlHttpClient>();
    network_->holdLoading(); // until the first frame is shown, as the sound
    if (inProcess_) {
        http_ = std::make_unique<InProcessHttpClient>(inProcess_, network_.get());
    }
    return true;
}

void SdlHost::makeEngine() {
    EngineServices services;
    services.settings = settings_.get();
    services.audio = audio_.get();
    services.platform = platform_.get();
    services.renderer = renderer_.get();
    services.http = http_ != nullptr ? http_.get() : network_.get();
    const std::uint64_t seed = options_.hasSeed ? options_.seed
                                                : static_cast<std::uint64_t>(SDL_GetTicks64()) ^
                                                      static_cast<std::uint64_t>(SDL_GetPerformanceCounter());
    engine_ = std::make_unique<Engine>(services, seed);
    engine_->setScreenSize(options_.screenWidth, options_.screenHeight);
    input_ = std::make_unique<SdlInput>(*engine_);
    if (window_ != nullptr) {
        // Only a window's session has a clipboard that other programs paste from.
        engine_->provide<Clipboard>(std::make_shared<SdlClipboard>());
    }
}

bool SdlHost::openWindow(std::string& error) {
    int w = options_.screenWidth;
    int h = options_.screenHeight;
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // The phone's aspect, as large as fits in nine tenths of the desktop.
        const double k = std::min({1.0, usable.w * 0.9 / w, usable.h * 0.9 / h});
        w = std::max(1, static_cast<int>(std::lround(w * k)));
        h = std::max(1, static_cast<int>(std::lround(h * k)));
    }
    window_ = SDL_CreateWindow("Quibbet", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        error = std::string("Cannot open the window: ") + SDL_GetError() +
                ". Run with --headless if there is no display.";
        return false;
    }
    // The frames are drawn in software already: each is copied into the window's own pixels, where a
    // renderer of the window (drawn by a software stand-in for the GPU on a virtual display) would cost
    // several times the frame's drawing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(window_) == nullptr) {
        error = std::string("Cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    updateLetterbox();
    return true;
}

void SdlHost::updateLetterbox() {
    if (window_ == nullptr) {
        return;
    }
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    const int ow = target != nullptr ? target->w : 0;
    const int oh = target != nullptr ? target->h : 0;
    repaintAll_ = true;
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    pixelRatio_ = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0F;
    const double k = std::min(static_cast<double>(ow) / options_.screenWidth,
                              static_cast<double>(oh) / options_.screenHeight);
    letterbox_.w = std::max(1, static_cast<int>(std::lround(options_.screenWidth * k)));
    letterbox_.h = std::max(1, static_cast<int>(std::lround(options_.screenHeight * k)));
    letterbox_.x = (ow - letterbox_.w) / 2;
    letterbox_.y = (oh - letterbox_.h) / 2;
}

SDL_FPoint SdlHost::windowToDevice(float wx, float wy) const {
    const float ox = wx * pixelRatio_;
    const float oy = wy * pixelRatio_;
    const float kx = static_cast<float>(options_.screenWidth) / static_cast<float>(letterbox_.w);
    const float ky = static_cast<float>(options_.screenHeight) / static_cast<float>(letterbox_.h);
    return SDL_FPoint{(ox - static_cast<float>(letterbox_.x)) * kx,
                      (oy - static_cast<float>(letterbox_.y)) * ky};
}

void SdlHost::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        engine_->requestQuit();
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
            const SDL_FPoint p =
                windowToDevice(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                engine_->pointerDown(p.x, p.y);
            } else {
                engine_->pointerUp(p.x, p.y);
            }
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
        int ww = 0;
        int wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        const SDL_FPoint p =
            windowToDevice(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
        if (e.type == SDL_FINGERDOWN) {
            engine_->pointerDown(p.x, p.y);
        } else {
            engine_->pointerUp(p.x, p.y);
        }
        break;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            engine_->setPaused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            engine_->setPaused(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
            updateLetterbox();
            present();
            break;
        default:
            break;
        }
        break;
    default:
        input_->handle(e);
        break;
    }
}

void SdlHost::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        handleEvent(e);
    }
}

void SdlHost::present() {
    if (window_ == nullptr || renderer_ == nullptr || renderer_->frame() == nullptr) {
        return;
    }
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) {
        return;
    }
    SDL_Surface* frame = renderer_->frame();
    // What the frames drawn since the last showing changed; nothing to show when they changed nothing.
    const std::vector<SDL_Rect> changed = renderer_->takeChanged();
    if (changed.empty() && !repaintAll_) {
        return;
    }
    // The frame replaces what is under it; it is not blended over the last one.
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    if (repaintAll_) {
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 24, 20, 32));
    }
    SDL_Rect box = letterbox_;
    if (box.w == frame->w && box.h == frame->h && !repaintAll_) {
        // Shown at its own size: only the changed rectangles are copied and handed to the display.
        std::vector<SDL_Rect> shown;
        for (SDL_Rect from : changed) {
            SDL_Rect to{box.x + from.x, box.y + from.y, from.w, from.h};
            shown.push_back(to);
            SDL_BlitSurface(frame, &from, target, &to);
        }
        SDL_UpdateWindowSurfaceRects(window_, shown.data(), static_cast<int>(shown.size()));
        return;
    }
    if (box.w == frame->w && box.h == frame->h) {
        SDL_BlitSurface(frame, nullptr, target, &box);
    } else if (frame->format->format == target->format->format) {
        SDL_SoftStretchLinear(frame, nullptr, target, &box);
    } else {
        SDL_BlitScaled(frame, nullptr, target, &box);
    }
    if (repaintAll_) {
        SDL_UpdateWindowSurface(window_);
        repaintAll_ = false;
    } else {
        SDL_UpdateWindowSurfaceRects(window_, &letterbox_, 1);
    }
}

void SdlHost::logFirstFrame() {
    if (firstFrameLogged_) {
        return;
    }
    firstFrameLogged_ = true;
    if (const long ms = millisecondsSinceProcessStart(); ms > 0) {
        Log::info("First frame drawn " + std::to_string(ms) + " ms after the process started");
    }
}

void SdlHost::presentFrame() {
    present();
    if (window_ != nullptr && renderer_->framesDrawn() > 0) {
        logFirstFrame(); // painted in the window
    }
    // The title needs no sound, and opening the device (or finding there is none) takes longer than the
    // first frame: it waits until that frame is shown.
    audio_->start();
    if (window_ != nullptr) {
        input_->startControllers();
    }
    settings_->endBatch();
    network_->letLoad();
}

void SdlHost::runInteractive() {
    FramePacer pacer(*engine_);
    while (!engine_->quitRequested()) {
        if (engine_->paused()) {
            // A suspended phone app gets no frames: sleep until something happens to the window.
            SDL_Event e;
            if (SDL_WaitEvent(&e) != 0) {
                handleEvent(e);
            }
            pumpEvents();
            continue;
        }
        const double wait = pacer.waitBeforeFrame();
        if (wait > 0.0) {
            // Nothing changes the picture before then (or ever): wait for input or that moment.
            const int timeoutMs = std::isinf(wait) ? -1 : static_cast<int>(std::ceil(wait * 1000.0));
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, timeoutMs) != 0) {
                handleEvent(e);
            }
        }
        pumpEvents();
        if (engine_->quitRequested() || engine_->paused()) {
            continue;
        }
        const double now = nowSeconds();
        pacer.runFrames(now, [this] { presentFrame(); });
        if (window_ != nullptr) {
            // Cap at 60 frames a second so that back-to-back frames never spin a core.
            const double spent = nowSeconds() - now;
            if (spent < FramePacer::frameSeconds) {
                SDL_Delay(static_cast<Uint32>((FramePacer::frameSeconds - spent) * 1000.0));
            }
        }
    }
    engine_->shutdown();
}

int SdlHost::runScript(ScriptRunner& runner, const std::string& path) {
    if (window_ != nullptr) {
        runner.setRealTime(true);
    }
    std::unique_ptr<SimulatedHost> paced;
    if (options_.hostPacing) {
        // The window's own loop on the script's clock: frames only when due, screenshots of what is shown.
        engine_->setCaptureShownFrame(true);
        paced = std::make_unique<SimulatedHost>(*engine_, [this] { presentFrame(); });
        runner.setFrameDriver([this, &paced](float dt) {
            pumpEvents();
            paced->advance(dt);
        });
    } else {
        runner.setFrameDriver([this](float dt) {
            pumpEvents();
            engine_->frame(dt);
            presentFrame();
        });
    }
    const ScriptRunner::Result result = runner.runFile(path);
    engine_->shutdown();
    if (!result.ok) {
        Log::error("Script " + path + ": " + result.message);
        // A malformed script is bad input like a bad option; a step that ran and failed is a failed run.
        return result.badScript ? AppOptions::exitBadInput : AppOptions::exitFailed;
    }
    Log::info("Script " + path + " passed (" + std::to_string(result.steps) + " steps)");
    return 0;
}

} // namespace qb
