// Loading the content, routing input to the scene, pausing, and what one frame runs in which order.
#include "platform/core/Engine.h"

#include "platform/core/Audio.h"
#include "platform/core/FocusLabel.h"
#include "platform/core/HttpClient.h"
#include "platform/core/Log.h"
#include "platform/core/Platform.h"
#include "platform/core/Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qb {

Engine::Engine(EngineServices services, std::uint64_t seed)
    : services_(services), random_(seed), scene_(std::make_unique<Scene>(*this)), navigator_(*scene_) {
    components_.add<FocusLabel>();
}

Engine::~Engine() {
    scene_.reset();
}

bool Engine::loadContent(const std::string& contentDir, std::vector<std::string>& errors) {
    const std::size_t before = errors.size();
    if (openContent(contentDir, errors)) {
        templates_.checkPending(errors);
    }
    return errors.size() == before;
}

bool Engine::openContent(const std::string& contentDir, std::vector<std::string>& errors) {
    contentDir_ = contentDir;
    // Pictures with words and the templates' texts in the system language: Japanese on a Japanese device
    // (and where no platform is known, the layouts' own language), English otherwise.
    const std::string language =
        services_.platform == nullptr || services_.platform->isJapanese() ? "ja" : "en";
    images_.setLanguage(language);
    templates_.setLanguage(language);
    if (!images_.scan(contentDir)) {
        errors.push_back(contentDir + ": content folder not found");
        return false;
    }
    return templates_.openFolder(contentDir + "/templates", contentDir, images_, components_, errors);
}

SceneObject* Engine::instantiate(const std::string& templateName, SceneObject* parent) {
    const Template* t = templates_.find(templateName);
    if (t == nullptr) {
        Log::error("No template named \"" + templateName + "\"");
        return nullptr;
    }
    return instantiate(t, parent);
}

SceneObject* Engine::instantiate(const Template* t, SceneObject* parent) {
    if (t == nullptr) {
        Log::error("Cannot create a screen from an empty template reference");
        return nullptr;
    }
    return templates_.instantiate(*scene_, *t, parent);
}

void Engine::setScreenSize(int width, int height) {
    scene_->camera().screenWidth = std::max(1, width);
    scene_->camera().screenHeight = std::max(1, height);
}

void Engine::pointerDown(float px, float py) {
    pointer_.push_back(PointerEvent{true, px, py});
    inputPending_ = true;
}

void Engine::pointerUp(float px, float py) {
    pointer_.push_back(PointerEvent{false, px, py});
    inputPending_ = true;
}

void Engine::tapAt(float px, float py) {
    pointerDown(px, py);
    pointerUp(px, py);
}

void Engine::pressBack() {
    backQueued_ = true;
    inputPending_ = true;
}

void Engine::keyDown(Key key) {
    if (key == Key::Back) {
        pressBack();
        return;
    }
    keys_.push_back(key);
    inputPending_ = true;
}

bool Engine::japanese() const {
    return services_.platform != nullptr && services_.platform->isJapanese();
}

void Engine::handleInput() {
    backThisFrame_ = backQueued_;
    backQueued_ = false;
    inputPending_ = false;
    std::vector<PointerEvent> events;
    events.swap(pointer_);
    std::vector<Key> keys;
    keys.swap(keys_);
    if (!events.empty() || !keys.empty()) {
        // Objects switched on after the last layout (at the end of a frame, say) must be hit where they are
        // now shown, not where the previous layout left them.
        scene_->layout();
    }
    for (const auto& e : events) {
        SceneObject* hit = scene_->hitTest(e.x, e.y);
        if (e.down) {
            pressed_ = hit;
        } else {
            // A tap is a press and a release over the same front-most collider.
            if (hit != nullptr && hit == pressed_) {
                scene_->deliverTap(*hit);
            }
            pressed_ = nullptr;
        }
    }
    if (!events.empty()) {
        navigator_.pointerUsed();
    }
    navigator_.setJapanese(japanese());
    for (const Key key : keys) {
        navigator_.press(key);
    }
}

void Engine::requestCapture(const std::string& path) {
    if (!captureShown_) {
        capturePath_ = path;
        return;
    }
    if (services_.renderer == nullptr) {
        Log::error("No renderer: cannot capture " + path);
        lastCaptureOk_ = false;
        return;
    }
    lastCaptureOk_ = services_.renderer->render(drawList_, path);
}

std::vector<DrawItem> Engine::currentDrawList() {
    scene_->layout();
    std::vector<DrawItem> list = scene_->buildDrawList();
    navigator_.appendRing(list);
    return list;
}

void Engine::frame(float dt, bool draw) {
    dt_ = std::clamp(dt, 0.0F, maxFrameStep);
    // Under a full-screen ad the game's clock stands still with the game.
    if (!scene_->held()) {
        time_ += dt_;
    }
    ++frame_;
    scene_->routines().beginFrame(time_, frame_);
    if (services_.http != nullptr) {
        services_.http->poll();
    }
    // Components switched on since the last frame get their start before any tap reaches them, and objects
    // a tap creates get theirs before their first update.
    if (!pointer_.empty() || !keys_.empty()) {
        scene_->runStarts();
    }
    handleInput();
    scene_->runStarts();
    scene_->runUpdates(dt_);
    if (!scene_->held()) {
        scene_->tweens().step(dt_);
        scene_->routines().step(time_, frame_);
    }
    navigator_.advance(dt_);
    scene_->layout();
    if (navigator_.tracking()) {
        navigator_.setJapanese(japanese());
        navigator_.refresh();
    }
    if (draw) {
        drawFrame();
    }
    // What changes after the drawing is shown by the next frame, which is therefore due at once.
    if (!scene_->held() && scene_->routines().endOfFrame()) {
        redrawDue_ = true;
    }
    if (scene_->flushDestroyed()) {
        redrawDue_ = true;
    }
    // A pressed object that went away must not receive a later release.
    if (pressed_ != nullptr && !scene_->isAlive(pressed_)) {
        pressed_ = nullptr;
    }
}

void Engine::drawFrame() {
    drawList_ = scene_->buildDrawList();
    navigator_.appendRing(drawList_);
    ++framesDrawn_;
    redrawDue_ = false;
    if (services_.renderer != nullptr) {
        const std::string capture = capturePath_;
        capturePath_.clear();
        const bool ok = services_.renderer->render(drawList_, capture);
        if (!capture.empty()) {
            lastCaptureOk_ = ok;
        }
    } else if (!capturePath_.empty()) {
        Log::error("No renderer: cannot capture " + capturePath_);
        capturePath_.clear();
        lastCaptureOk_ = false;
    }
}

void Engine::setPaused(bool paused) {
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    if (paused) {
        ++suspensions_;
    } else {
        // Whatever the pause calls changed, and the window coming back, want a fresh picture.
        redrawDue_ = true;
    }
    // A held game is paused already, its sound too, until the ad over it closes.
    if (services_.audio != nullptr && !scene_->held()) {
        services_.audio->pauseAll(paused);
    }
    scene_->broadcastPause(paused);
}

void Engine::requestQuit() {
    quitRequested_ = true;
}

void Engine::shutdown() {
    if (shutDown_) {
        return;
    }
    shutDown_ = true;
    scene_->broadcastQuit();
}

bool Engine::needsFrames() const {
    return inputPending_ || redrawDue_ || !capturePath_.empty() || scene_->animating() ||
           (services_.http != nullptr && services_.http->busy());
}

double Engine::secondsUntilDue() const {
    const bool held = scene_->held();
    if (inputPending_ || redrawDue_ || !capturePath_.empty() || (!held && scene_->tweens().active()) ||
        scene_->framesRequested()) {
        return 0.0;
    }
    double wait = std::numeric_limits<double>::infinity();
    const double due = std::min(held ? wait : scene_->routines().nextDueTime(), scene_->frameDueAt());
    if (!std::isinf(due)) {
        wait = std::max(0.0, due - time_);
    }
    if (services_.http != nullptr && services_.http->busy()) {
        // Transfers finish on their own; they are looked at a few times a second, not in a busy loop.
        wait = std::min(wait, httpPollSeconds);
    }
    return wait;
}

Vec2 Engine::measureText(const std::string& text, float fontPixels, float wrapWidth) const {
    if (services_.renderer != nullptr) {
        return services_.renderer->measureText(text, fontPixels, wrapWidth);
    }
    return estimateTextSize(text, fontPixels, wrapWidth);
}

} // namespace qb
