// The scene: the object tree with its lifecycle, tap routing, layout, drawing, tweens and routines.
#pragma once

#include "platform/core/Camera.h"
#include "platform/core/DrawItem.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TweenRunner.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace qb {

class Engine;

// The object tree with its lifecycle, tap routing, tweens and routines. Objects at the top level hang
// under a hidden, always-active root.
class Scene {
  public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    Scene(Scene&&) = delete;
    Scene& operator=(Scene&&) = delete;

    [[nodiscard]] Engine& engine() const { return *engine_; }
    [[nodiscard]] SceneObject& root() const { return *root_; }
    Camera& camera() { return camera_; }
    [[nodiscard]] const Camera& camera() const { return camera_; }
    RoutineScheduler& routines() { return routines_; }
    TweenRunner& tweens() { return tweens_; }

    // Hangs an object in without lifecycle calls (the template loader activates afterwards).
    void attach(std::unique_ptr<SceneObject> obj, SceneObject* parent);
    // A new empty object, active, at the top level or under `parent`.
    SceneObject& createObject(const std::string& name, SceneObject* parent = nullptr);
    // Runs the creation and enabling calls for the active part of a subtree.
    void activate(SceneObject& obj);
    void activeChanged(SceneObject& obj, bool wasActiveInHierarchy);
    void componentEnabledChanged(Component& c);

    // Destroyed at the end of the frame, with its subtree; its tweens and routines end without effect.
    void destroy(SceneObject* obj);
    [[nodiscard]] bool isAlive(const SceneObject* obj) const;

    // First object with that name in tree order (active or not). Logs an error when there is none.
    [[nodiscard]] SceneObject* find(const std::string& name) const;
    [[nodiscard]] SceneObject* findQuiet(const std::string& name) const;
    // The front-most effectively active object with that name.
    [[nodiscard]] SceneObject* findActive(const std::string& name) const;

    // Frame phases, called by the engine in this order.
    void runStarts();
    void runUpdates(float dt);
    void layout();
    // Returns whether anything was destroyed.
    bool flushDestroyed();

    // Components that may run now (see hold) hear the pause.
    void broadcastPause(bool paused);
    void broadcastQuit();

    [[nodiscard]] std::vector<DrawItem> buildDrawList() const;
    // The front-most enabled collider under a point in device pixels.
    [[nodiscard]] SceneObject* hitTest(float px, float py) const;
    // The enabled colliders in tree order with their rectangles: many hit tests against the same frame's
    // scene, each without walking the tree again (hitAmong answers as hitTest does).
    struct TapTarget {
        SceneObject* object = nullptr;
        PixelRect rect;
    };
    [[nodiscard]] std::vector<TapTarget> tapTargets() const;
    [[nodiscard]] static SceneObject* hitAmong(const std::vector<TapTarget>& targets, float px, float py);
    [[nodiscard]] PixelRect screenRect(const SceneObject& obj) const;
    [[nodiscard]] PixelRect colliderRect(const SceneObject& obj) const;
    void deliverTap(SceneObject& obj);

    // World units per local unit directly under a layer.
    [[nodiscard]] float layerScale(const SceneObject& layer) const;
    [[nodiscard]] bool underLayer(const SceneObject& obj) const;

    // A full-screen ad covers the game and holds it still, as a phone's ad screen does: while held, only
    // objects that run while held (and their subtrees) get updates and pause calls; tweens, routines and
    // the engine's clock wait. Holds nest.
    void hold(bool on);
    [[nodiscard]] bool held() const { return holds_ > 0; }
    [[nodiscard]] bool runsNow(const SceneObject& obj) const;

    // Something will change on its own: a tween, a routine due, or a component that asked for frames.
    [[nodiscard]] bool animating() const;
    void requestFrames() { framesRequested_ = true; }
    // A component asked for frames in this frame (events still to come).
    [[nodiscard]] bool framesRequested() const { return framesRequested_; }
    // One frame `seconds` from now on the engine's clock (a clock display's next second); asked again in
    // every frame that still needs it. The earliest request of a frame wins.
    void requestFrameIn(double seconds);
    // The engine time of the requested frame; infinity when none was asked for.
    [[nodiscard]] double frameDueAt() const { return frameDueAt_; }

  private:
    // The active objects depth-first in tree order (drawing order among equals); `withDestroyRequested`
    // keeps those already asked to go.
    [[nodiscard]] std::vector<SceneObject*> activeInTreeOrder(bool withDestroyRequested) const;
    template <class F> void forEachComponent(SceneObject& obj, bool activeOnly, F&& f);
    void collectActive(SceneObject& obj, std::vector<Component*>& out) const;
    void enableSubtree(SceneObject& obj);
    void disableSubtree(SceneObject& obj);
    void destroyNow(SceneObject& obj);
    [[nodiscard]] Vec2 localSize(const SceneObject& obj) const;

    Engine* engine_;
    std::unique_ptr<SceneObject> root_;
    Camera camera_;
    RoutineScheduler routines_;
    TweenRunner tweens_;
    std::vector<SceneObject*> pendingDestroy_;
    bool framesRequested_ = false;
    double frameDueAt_ = std::numeric_limits<double>::infinity();
    int holds_ = 0;
    bool tearingDown_ = false;
};

} // namespace qb
