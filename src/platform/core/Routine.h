// Waiting routines: the coroutine type components start, and the waits it may co_await.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace qb {

class RoutineScheduler;
struct RoutineTask;

// What a suspended routine waits for. Awaiters are trivially destructible on purpose: g++ 12 can destroy
// temporaries of a co_await expression twice.
struct RoutineWait {
    enum class Kind { Ready, Seconds, NextFrame, EndOfFrame, Flag, Child };
    Kind kind = Kind::Ready;
    double until = 0.0;
    const bool* flag = nullptr;
    long frame = 0;
};

// A waiting routine: a lazily started coroutine that the scheduler owns once started on a component.
class [[nodiscard]] Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        RoutineTask* task = nullptr;    // the scheduler entry running this chain
        std::coroutine_handle<> parent; // the routine awaiting this one, if any
        bool finished = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Suspend at the end so the scheduler (never a nested resume) continues the parent.
        std::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(handle_, nullptr); }
    [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it as a child; the scheduler resumes the parent when it has finished.
    [[nodiscard]] bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(Handle parentHandle) noexcept;
    void await_resume() const noexcept {}

  private:
    void reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = nullptr;
        }
    }
    Handle handle_;
};

// co_await WaitSeconds{0.4F}: resumes on the first frame at which that much game time has passed.
struct WaitSeconds {
    float seconds = 0.0F;
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await NextFrame{}: resumes in the routine phase of the next frame.
struct NextFrame {
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await EndOfFrame{}: resumes after this frame's layout and drawing.
struct EndOfFrame {
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await WaitUntil{&op->done}: resumes once the flag is true. Keep the flag's owner alive in a named local.
struct WaitUntil {
    const bool* flag = nullptr;
    [[nodiscard]] bool await_ready() const noexcept { return flag == nullptr || *flag; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

} // namespace qb
