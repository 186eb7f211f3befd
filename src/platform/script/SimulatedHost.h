// The interactive host's frame loop on a simulated clock, for scripted runs and tests that must see what a
// window shows.
#pragma once

#include "platform/core/FramePacer.h"

#include <functional>

namespace qb {

class Engine;

// Each advance() is one turn of the host's loop after `dt` seconds: it runs frames only when the pacer says
// one is due, or when something made a frame due while it waited (input, a resume, an event), as a window's
// host wakes for an event. Idle waits cost nothing but the clock.
class SimulatedHost {
  public:
    explicit SimulatedHost(Engine& engine, std::function<void()> present = {});

    void advance(double dt);
    [[nodiscard]] double now() const { return now_; }

  private:
    Engine& engine_;
    FramePacer pacer_;
    std::function<void()> present_;
    double now_ = 0.0;
    bool waiting_ = false;
    double wakeAt_ = 0.0;
};

} // namespace qb
