// The scheduler that runs every component's waiting routines on the main thread.
#pragma once

#include "platform/core/Routine.h"

#include <list>
#include <memory>

namespace qb {

class Component;

struct RoutineTask {
    RoutineScheduler* scheduler = nullptr;
    const Component* owner = nullptr;
    Routine::Handle root;
    std::coroutine_handle<Routine::promise_type> current; // innermost routine of the chain
    bool cancelled = false;
};

// Runs the routines of all components on the main thread. Children are driven from this loop, never by a
// nested resume, so a long chain of routines cannot grow the stack.
class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    RoutineScheduler(RoutineScheduler&&) = delete;
    RoutineScheduler& operator=(RoutineScheduler&&) = delete;

    // Runs the first step at once, as the engine does when a routine is started.
    void start(const Component* owner, Routine routine);
    void cancelOwner(const Component* owner);
    void cancelAll();

    // The frame's clock, set before anything of the frame runs: waits begun during the frame (from a tap,
    // an update or a tween's completion) count from this frame, as those begun inside a routine do.
    void beginFrame(double now, long frame);
    // Resumes everything whose wait is over (time, flags, next-frame waits).
    void step(double now, long frame);
    // Resumes the routines waiting for the end of the frame; returns whether there were any.
    bool endOfFrame();

    [[nodiscard]] double now() const { return now_; }
    [[nodiscard]] long frame() const { return frame_; }
    [[nodiscard]] std::size_t count() const;
    [[nodiscard]] bool hasOwner(const Component* owner) const;
    // True if something will be due without outside input: a timed wait or a frame wait.
    [[nodiscard]] bool hasPendingWork() const;
    [[nodiscard]] double nextDueTime() const;

  private:
    enum class Phase { Frame, EndOfFrame };
    void drive(RoutineTask& task, Phase phase);
    [[nodiscard]] bool ready(const RoutineWait& w, Phase phase) const;
    // The wait ends without outside input by the next frame (a timed wait ends at its time).
    [[nodiscard]] static bool dueNow(const RoutineWait& w);
    void reap();

    std::list<std::unique_ptr<RoutineTask>> tasks_;
    double now_ = 0.0;
    long frame_ = 0;
    int depth_ = 0;
};

} // namespace qb
