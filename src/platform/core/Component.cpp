// What a component reaches through its object: its scene, engine, enabling, routines and tweens.
#include "platform/core/Component.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace qb {

Scene& Component::scene() const {
    return object_->scene();
}

Engine& Component::engine() const {
    return object_->scene().engine();
}

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (object_ != nullptr && !object_->building) {
        scene().componentEnabledChanged(*this);
    }
}

void Component::startRoutine(Routine routine) {
    scene().routines().start(this, std::move(routine));
}

void Component::stopAllRoutines() {
    scene().routines().cancelOwner(this);
}

void Component::startTween(const TweenSpec& spec) {
    scene().tweens().start(this, spec);
}

} // namespace qb
