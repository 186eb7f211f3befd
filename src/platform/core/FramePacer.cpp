// How long an interactive host waits before a frame, and the capped time steps in which the clock catches up.
#include "platform/core/FramePacer.h"

#include "platform/core/Engine.h"

#include <cmath>

namespace qb {

FramePacer::FramePacer(Engine& engine) : engine_(engine), suspensions_(engine.suspensions()) {}

double FramePacer::waitBeforeFrame() {
    const double due = engine_.secondsUntilDue();
    waitedForInput_ = std::isinf(due);
    return due > frameSeconds ? due : 0.0;
}

void FramePacer::runFrames(double now, const std::function<void()>& present) {
    double elapsed = now - last_;
    last_ = now;
    if (!started_ || waitedForInput_ || engine_.suspensions() != suspensions_) {
        // Time spent before the first frame, suspended, or with nothing scheduled moves nothing on.
        elapsed = frameSeconds;
        started_ = true;
        waitedForInput_ = false;
        suspensions_ = engine_.suspensions();
    }
    // A timed wait lasts what it says: the clock catches up in capped steps, drawn only at the end.
    const auto cap = static_cast<double>(Engine::maxFrameStep);
    while (elapsed > cap && !engine_.quitRequested()) {
        engine_.frame(Engine::maxFrameStep, false);
        elapsed -= cap;
    }
    engine_.frame(static_cast<float>(elapsed));
    if (present) {
        present();
    }
}

} // namespace qb
