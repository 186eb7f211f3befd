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
    // Seconds until the earliest work falls due: 0 when some is due now, infinity when there is none.
    [[nodiscard]] double secondsUntilNext() const;
    // Called whenever work is posted, with its delay: an idle host must be woken for the frame that
    // delivers it (and need not run the frames before).
    std::function<void(double)> wake;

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
