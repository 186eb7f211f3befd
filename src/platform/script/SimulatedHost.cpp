// When the simulated host wakes to run frames, as the window's host would after its wait.
#include "platform/script/SimulatedHost.h"

#include "platform/core/Engine.h"

#include <utility>

namespace qb {

SimulatedHost::SimulatedHost(Engine& engine, std::function<void()> present)
    : engine_(engine), pacer_(engine), present_(std::move(present)) {}

void SimulatedHost::advance(double dt) {
    now_ += dt;
    if (!waiting_) {
        // The host asks once, after its last frame, and then sleeps.
        wakeAt_ = now_ + pacer_.waitBeforeFrame();
        waiting_ = true;
    }
    if (now_ + 1e-9 >= wakeAt_ || engine_.secondsUntilDue() <= 0.0) {
        waiting_ = false;
        pacer_.runFrames(now_, present_);
    }
}

} // namespace qb
