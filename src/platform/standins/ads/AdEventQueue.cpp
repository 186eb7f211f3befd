// Posting an ad stand-in's work with its delay, and running what is due in the order it fell due.
#include "platform/standins/ads/AdEventQueue.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace qb {

// Keeps delayed actions against a clock that only step() advances. Posting stamps each with a due
// time and a running number, and step() moves the clock, takes out what is due and runs it in that
// order.
void AdEventQueue::post(float delay, std::function<void()> action) {
    pending_.push_back(Pending{time_ + static_cast<double>(delay), next_++, std::move(action)});
    if (wake) {
        wake(static_cast<double>(delay));
    }
}

double AdEventQueue::secondsUntilNext() const {
    double next = std::numeric_limits<double>::infinity();
    for (const Pending& p : pending_) {
        next = std::min(next, p.due - time_);
    }
    // Overdue work would give a negative wait.
    return std::max(0.0, next);
}

void AdEventQueue::step(float dt) {
    time_ += static_cast<double>(dt);
    std::vector<Pending> due;
    auto it = std::stable_partition(pending_.begin(), pending_.end(),
                                    [this](const Pending& p) { return p.due > time_; });
    std::move(it, pending_.end(), std::back_inserter(due));
    // Removed before anything runs, since an action may post and change `pending_`.
    pending_.erase(it, pending_.end());
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        // Work due at 0.5, 0.2 and 0.5 runs second, first, third.
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& p : due) {
        p.action();
    }
}

} // namespace qb
