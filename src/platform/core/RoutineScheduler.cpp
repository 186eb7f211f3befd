// How each wait suspends a routine and when it is due; how the scheduler resumes and reaps routine chains.
#include "platform/core/RoutineScheduler.h"

#include <limits>

namespace qb {

namespace {
Routine::promise_type& promiseOf(std::coroutine_handle<Routine::promise_type> h) {
    return h.promise();
}
} // namespace

void Routine::await_suspend(Handle parentHandle) noexcept {
    auto& child = handle_.promise();
    auto& parent = parentHandle.promise();
    child.parent = parentHandle;
    child.task = parent.task;
    child.wait = RoutineWait{};
    parent.wait.kind = RoutineWait::Kind::Child;
    parent.task->current = handle_;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait.kind = RoutineWait::Kind::Seconds;
    p.wait.until = p.task->scheduler->now() + static_cast<double>(seconds);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait.kind = RoutineWait::Kind::NextFrame;
    p.wait.frame = p.task->scheduler->frame() + 1;
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait.kind = RoutineWait::Kind::EndOfFrame;
}

void WaitUntil::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait.kind = RoutineWait::Kind::Flag;
    p.wait.flag = flag;
}

RoutineScheduler::~RoutineScheduler() {
    cancelAll();
}

void RoutineScheduler::start(const Component* owner, Routine routine) {
    if (!routine.valid()) {
        return;
    }
    auto task = std::make_unique<RoutineTask>();
    task->scheduler = this;
    task->owner = owner;
    task->root = routine.release();
    task->current = task->root;
    promiseOf(task->root).task = task.get();
    RoutineTask& ref = *task;
    tasks_.push_back(std::move(task));
    drive(ref, Phase::Frame);
}

bool RoutineScheduler::ready(const RoutineWait& w, Phase phase) const {
    switch (w.kind) {
    case RoutineWait::Kind::Ready:
        return true;
    case RoutineWait::Kind::Seconds:
        // A small tolerance keeps float frame steps from adding a frame to a wait.
        return phase == Phase::Frame && now_ + 1e-6 >= w.until;
    case RoutineWait::Kind::NextFrame:
        return phase == Phase::Frame && frame_ >= w.frame;
    case RoutineWait::Kind::EndOfFrame:
        return phase == Phase::EndOfFrame;
    case RoutineWait::Kind::Flag:
        return w.flag == nullptr || *w.flag;
    case RoutineWait::Kind::Child:
        return false;
    }
    return false;
}

void RoutineScheduler::drive(RoutineTask& task, Phase phase) {
    ++depth_;
    while (!task.cancelled) {
        auto h = task.current;
        auto& p = promiseOf(h);
        if (p.finished) {
            if (p.parent) {
                // The child's frame belongs to the parent's awaiter; it is destroyed when the parent goes on.
                task.current = std::coroutine_handle<Routine::promise_type>::from_address(p.parent.address());
                promiseOf(task.current).wait = RoutineWait{};
                continue;
            }
            task.cancelled = true; // finished: reaped below
            break;
        }
        if (!ready(p.wait, phase)) {
            break;
        }
        p.wait = RoutineWait{};
        h.resume();
    }
    --depth_;
}

void RoutineScheduler::beginFrame(double now, long frame) {
    now_ = now;
    frame_ = frame;
}

void RoutineScheduler::step(double now, long frame) {
    now_ = now;
    frame_ = frame;
    // Routines started during this pass ran their first step already; they are appended and visited too,
    // which is harmless because their waits are not yet due.
    for (const auto& task : tasks_) {
        if (!task->cancelled) {
            drive(*task, Phase::Frame);
        }
    }
    reap();
}

bool RoutineScheduler::endOfFrame() {
    bool resumed = false;
    for (const auto& task : tasks_) {
        if (!task->cancelled) {
            resumed = resumed || ready(promiseOf(task->current).wait, Phase::EndOfFrame);
            drive(*task, Phase::EndOfFrame);
        }
    }
    reap();
    return resumed;
}

void RoutineScheduler::reap() {
    if (depth_ > 0) {
        return;
    }
    for (auto it = tasks_.begin(); it != tasks_.end();) {
        if ((*it)->cancelled) {
            // Destroying the root destroys the awaiting chain (children live in their parents' frames).
            if ((*it)->root) {
                (*it)->root.destroy();
            }
            it = tasks_.erase(it);
        } else {
            ++it;
        }
    }
}

void RoutineScheduler::cancelOwner(const Component* owner) {
    for (auto& t : tasks_) {
        if (t->owner == owner) {
            t->cancelled = true;
        }
    }
    reap();
}

void RoutineScheduler::cancelAll() {
    for (auto& t : tasks_) {
        t->cancelled = true;
    }
    const int saved = depth_;
    depth_ = 0;
    reap();
    depth_ = saved;
}

std::size_t RoutineScheduler::count() const {
    std::size_t n = 0;
    for (const auto& t : tasks_) {
        n += t->cancelled ? 0 : 1;
    }
    return n;
}

bool RoutineScheduler::hasOwner(const Component* owner) const {
    for (const auto& t : tasks_) {
        if (!t->cancelled && t->owner == owner) {
            return true;
        }
    }
    return false;
}

bool RoutineScheduler::dueNow(const RoutineWait& w) {
    switch (w.kind) {
    case RoutineWait::Kind::Child:
        return false;
    case RoutineWait::Kind::Flag:
        // A flag raised after the frame's routine pass (at the end of the frame, by a destroyed object)
        // is only seen by the next frame.
        return w.flag == nullptr || *w.flag;
    default:
        return true;
    }
}

bool RoutineScheduler::hasPendingWork() const {
    for (const auto& t : tasks_) {
        if (t->cancelled) {
            continue;
        }
        if (dueNow(promiseOf(t->current).wait)) {
            return true;
        }
    }
    return false;
}

double RoutineScheduler::nextDueTime() const {
    double due = std::numeric_limits<double>::infinity();
    for (const auto& t : tasks_) {
        if (t->cancelled) {
            continue;
        }
        const auto& w = promiseOf(t->current).wait;
        if (w.kind == RoutineWait::Kind::Seconds) {
            due = std::min(due, w.until);
        } else if (dueNow(w)) {
            due = std::min(due, now_);
        }
    }
    return due;
}

} // namespace qb
