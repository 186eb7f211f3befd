// The work an ad SDK stand-in has promised for later, run in the frame loop once due.
#pragma once

#include <functional>
#include <vector>

namespace qb {

// Work an SDK stand-in has promised for later: run in the frame loop once due, never inside the call that
// posted it. Work posted while running waits for the next step.
class AdEventQueue {
  public:
    void post(float delay, std::function<void()> action);
    void step(float dt);
    [[nodiscard]] double time() const { return time_; }
    [[nodiscard]] bool empty() const { return pending_.empty(); }
    // Called whenever work is posted: an idle host must be woken to run the frames that deliver it.
    std::function<void()> wake;

  private:
    struct Pending {
        double due;
        long order;
        std::function<void()> action;
    };
    std::vector<Pending> pending_;
    double time_ = 0.0;
    long next_ = 0;
};

} // namespace qb
