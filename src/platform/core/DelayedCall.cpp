// The delayed call's waiting routine, and a new object made to carry one.
#include "platform/core/DelayedCall.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <memory>

namespace qb {

void DelayedCall::start() {
    startRoutine(run());
}

Routine DelayedCall::run() {
    co_await WaitSeconds{seconds};
    // Move the action out first: it may destroy this object.
    std::function<void()> act = std::move(action);
    action = nullptr;
    if (act) {
        act();
    }
    if (destroyAfter) {
        scene().destroy(&gameObject());
    }
}

DelayedCall& DelayedCall::after(Scene& scene, const std::string& name, float seconds,
                                std::function<void()> action) {
    SceneObject& obj = scene.createObject(name);
    auto call = std::make_unique<DelayedCall>();
    call->seconds = seconds;
    call->action = std::move(action);
    DelayedCall& ref = obj.addComponent(std::move(call));
    // The object was activated before it had the component; this runs the component's own start-up.
    scene.activate(obj);
    return ref;
}

} // namespace qb
