// The base of every component: its lifecycle, template fields, named operations and routines.
#pragma once

#include "platform/core/Routine.h"

#include <string>

namespace qb {

class Engine;
class FieldBinder;
class Scene;
class SceneObject;
struct TweenSpec;

// Base of every component. The scene calls the lifecycle operations; components never read a clock or
// the window themselves.
class Component {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    Component(Component&&) = delete;
    Component& operator=(Component&&) = delete;

    // Lifecycle, in the order the scene calls them.
    virtual void awake() {}    // once, when the object is first active (after all template fields are bound)
    virtual void onEnable() {} // each time it becomes active and enabled
    virtual void onDisable() {}
    virtual void start() {}              // once, before the first update
    virtual void update(float /*dt*/) {} // every frame
    virtual void onTap() {}              // a tap was released over this object's collider
    virtual void onPause(bool /*paused*/) {}
    virtual void onQuit() {}
    virtual void onDestroy() {}

    // Template fields by name.
    virtual void fields(FieldBinder& /*b*/) {}
    // An operation invoked by name (the engine's "send a message to an object"). Returns false if unknown.
    virtual bool invoke(const std::string& /*operation*/) { return false; }
    [[nodiscard]] virtual const char* typeName() const = 0;
    // The object's name for those who play without seeing the screen (the focus ring's object, a screen
    // reader's button); empty when the component gives none. An object with a name and a collider takes
    // the keyboard's focus.
    [[nodiscard]] virtual std::string focusLabel(bool /*japanese*/) const { return {}; }
    // When a screen opens, the focus goes to its first object whose component asks for it.
    [[nodiscard]] virtual bool focusFirst() const { return false; }

    [[nodiscard]] SceneObject& gameObject() const { return *object_; }
    [[nodiscard]] Scene& scene() const;
    [[nodiscard]] Engine& engine() const;

    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Waiting routines owned by this component; they end when it is destroyed.
    void startRoutine(Routine routine);
    void stopAllRoutines();
    // Tweens call back into this component; they stop silently when it or their target is destroyed.
    void startTween(const TweenSpec& spec);

    // Scene bookkeeping.
    void attach(SceneObject* object) { object_ = object; }
    bool awoken = false;
    bool started = false;
    bool enableCalled = false;

  private:
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
};

} // namespace qb
