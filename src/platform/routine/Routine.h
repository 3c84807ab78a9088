#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/Ref.h"
#include "platform/routine/Coroutine.h"

namespace platform {

class Component;

namespace detail {

/// What a running routine waits for; shared by the routine and every routine it awaits.
struct RoutineState {
    enum class Wait { None, NextFrame, GameTime, RealTime, Until, While };
    Wait wait = Wait::None;
    int suspendedFrame = 0;  // a wait never ends in the frame it began
    double until = 0;
    std::function<bool()> predicate;
    coro::coroutine_handle<> leaf;  // the innermost routine, resumed when the wait ends
    bool finished = false;
    bool stopRequested = false;
    bool running = false;
    Ref<Component> owner;
    std::uint32_t ownerInterruptions = 0;  // the owner's count when the routine started

    bool Ready() const;
    /// False once the owner was destroyed or deactivated since the start.
    bool OwnerIntact() const;
};

}  // namespace detail

/// A timed routine: a member function returning Routine that uses co_await on the
/// waits below (or on another Routine, which runs at once and is waited for).
/// Start it with StartRoutine; it runs synchronously up to its first wait.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        std::shared_ptr<detail::RoutineState> state;
        coro::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) return p.continuation;
                if (p.state) p.state->finished = true;
                return coro::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        // Routine frames come from the block pool: starting one allocates nothing
        // once a frame of its size has been freed before.
        static void* operator new(std::size_t bytes) { return BlockPool::Allocate(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept { BlockPool::Free(frame, bytes); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Release();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    ~Routine() { Release(); }

    // Awaiting a routine runs it at once, inside the caller, until its first wait.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    template <class P>
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<P> caller) noexcept {
        handle.promise().state = caller.promise().state;
        handle.promise().continuation = caller;
        return handle;
    }
    void await_resume() const noexcept {}

    Handle release() { return std::exchange(handle, {}); }

private:
    void Release() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

/// Resumes at the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

/// Resumes once `seconds` of game time have passed (never while the time scale is
/// 0); a wait of zero or less ends at the next frame.
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

/// Resumes once `seconds` of real time have passed, whatever the time scale.
struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

/// Resumes at the first frame (after this one) in which `predicate` is true.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

/// Resumes at the first frame (after this one) in which `predicate` is false.
struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

/// A handle to a started routine; empty when it has ended or was never started.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state(std::move(s)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle& other) const {
        return !state.owner_before(other.state) && !other.state.owner_before(state);
    }

private:
    friend class Routines;
    std::weak_ptr<detail::RoutineState> state;
};

/// Starts `routine` on `owner`: it runs at once up to its first wait, then resumes
/// once per frame after Update. It ends when it returns, when `owner` is destroyed
/// or its node deactivated, or when stopped. Starting on an inactive node fails.
RoutineHandle StartRoutine(Component& owner, Routine routine);
inline RoutineHandle StartRoutine(Component* owner, Routine routine) {
    return StartRoutine(*owner, std::move(routine));
}
void StopRoutine(const RoutineHandle& handle);
/// Stops every routine started on `owner`.
void StopAllRoutines(Component& owner);

/// The scheduler of every running routine; the engine resumes them each frame.
class Routines {
public:
    static RoutineHandle Start(Component& owner, Routine routine);
    /// Makes room for `count` routines more than run now, so that starting them in the
    /// middle of play allocates nothing beyond their own frames.
    static void Reserve(std::size_t count);
    /// Reserve, and also room for the frames of `count` routines that `make` returns
    /// running at once: they are made and dropped unstarted, and the pool keeps
    /// their blocks. For a routine that overlaps with itself (one that starts the
    /// next while it still runs).
    template <class Make>
    static void Prepare(std::size_t count, const Make& make) {
        std::vector<Routine> made;
        made.reserve(count);
        for (std::size_t i = 0; i < count; ++i) made.push_back(make());
        Reserve(count);
    }
    static void Stop(const RoutineHandle& handle);
    static void StopAll(Component& owner);
    /// Resumes every routine whose wait has ended; ends those whose owner is gone.
    static void ResumeAll();
    static std::size_t RunningCount();
    /// Ends every routine without resuming it.
    static void Clear();
};

}  // namespace platform
