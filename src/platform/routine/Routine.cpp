/*
 * Schedules coroutines by pairing each outermost frame with a shared state in one list. Start
 * takes the frame over and runs it to its first wait; the awaiters write into the state what to
 * wait for and which innermost frame to resume. ResumeAll then checks the list once per call and
 * resumes what is ready. Endings go through Release, which destroys the frame but only empties its
 * slot, so positions stay valid while routines start or stop others; ResumeAll removes the empty
 * slots last.
 */
#include "platform/routine/Routine.h"

#include <algorithm>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"

namespace platform {

namespace detail {

bool RoutineState::Ready() const {
    // Tested before the wait itself, so a predicate is not even called in the frame that began the
    // wait.
    if (Time::frameCount() <= suspendedFrame) return false;
    switch (wait) {
        case Wait::None:
        case Wait::NextFrame:
            return true;
        case Wait::GameTime:
            // The tolerance absorbs rounding: a clock that has summed ten steps of 0.1 stands at
            // 0.9999999999999999, which must still end a wait until 1.0.
            return Time::timeAsDouble() + 1e-9 >= until;
        case Wait::RealTime:
            return Time::unscaledTimeAsDouble() + 1e-9 >= until;
        case Wait::Until:
            return predicate();
        case Wait::While:
            return !predicate();
    }
    return true;
}

bool RoutineState::OwnerIntact() const {
    // Comparing counts instead of the current active state also catches an owner that was
    // deactivated and activated again between two checks.
    Component* c = owner.get();
    return c && c->interruptions() == ownerInterruptions;
}

}  // namespace detail

namespace {

using detail::RoutineState;

// Held by pointer so that its address survives growth of the list: Step keeps a reference to it
// while the routine may start others.
struct Entry {
    Routine::Handle root;
    std::shared_ptr<RoutineState> state;

    static void* operator new(std::size_t bytes) { return BlockPool::Allocate(bytes); }
    static void operator delete(void* entry, std::size_t bytes) noexcept { BlockPool::Free(entry, bytes); }
};

std::vector<std::unique_ptr<Entry>> entries;

StaticReset reset([] { Routines::Clear(); });

// Records the wait in the state shared by the whole chain of awaited routines. Since h is the
// frame that suspended, a nested routine is resumed directly, without passing through its callers.
// Callers set the deadline or predicate afterwards, because this clears the old predicate.
void Suspend(coro::coroutine_handle<Routine::promise_type> h, RoutineState::Wait wait) {
    auto& state = *h.promise().state;
    state.wait = wait;
    state.leaf = h;
    state.suspendedFrame = Time::frameCount();
    state.predicate = nullptr;
}

/// Runs the routine until its next wait; true when it has ended for good.
bool Step(Entry& e) {
    // While this is set, Stop and StopAll only leave a request, since destroying a coroutine that
    // is not suspended is undefined behaviour. The request is honoured through the return value
    // once the routine suspends.
    e.state->running = true;
    e.state->leaf.resume();
    e.state->running = false;
    return e.state->finished || e.state->stopRequested;
}

void Release(std::unique_ptr<Entry>& slot) {
    if (!slot) return;
    // Destroying the outermost frame destroys the routines it awaits with it.
    auto entry = std::move(slot);
    // Marked before the frame is destroyed, so if a destructor of one of its locals calls Stop on
    // this routine, that call returns at once.
    entry->state->finished = true;
    entry->root.destroy();
}

}  // namespace

void NextFrame::await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
    Suspend(h, RoutineState::Wait::NextFrame);
}

void WaitForSeconds::await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
    Suspend(h, RoutineState::Wait::GameTime);
    h.promise().state->until = Time::timeAsDouble() + seconds;
}

void WaitForSecondsRealtime::await_suspend(coro::coroutine_handle<Routine::promise_type> h) const {
    Suspend(h, RoutineState::Wait::RealTime);
    h.promise().state->until = Time::unscaledTimeAsDouble() + seconds;
}

void WaitUntil::await_suspend(coro::coroutine_handle<Routine::promise_type> h) {
    Suspend(h, RoutineState::Wait::Until);
    h.promise().state->predicate = std::move(predicate);
}

void WaitWhile::await_suspend(coro::coroutine_handle<Routine::promise_type> h) {
    Suspend(h, RoutineState::Wait::While);
    h.promise().state->predicate = std::move(predicate);
}

bool RoutineHandle::IsRunning() const {
    // An interrupted owner makes this false immediately, although the frame itself stays until the
    // next ResumeAll.
    auto s = state.lock();
    return s && !s->finished && !s->stopRequested && s->OwnerIntact();
}

void Routines::Reserve(std::size_t count) {
    static std::size_t stateBytes = 0;
    // Measured once on a real one: the block holds the library's control block too.
    if (stateBytes == 0) std::allocate_shared<RoutineState>(PooledAllocator<RoutineState>(&stateBytes));
    const std::size_t wanted = entries.size() + count;
    BlockPool::Reserve(stateBytes, wanted);
    BlockPool::Reserve(sizeof(Entry), wanted);
    // At least doubling keeps repeated small reservations from copying the list each time: with
    // capacity 8 and 9 wanted, it grows to 16.
    if (entries.capacity() < wanted) entries.reserve(std::max(wanted, 2 * entries.capacity()));
}

RoutineHandle Routines::Start(Component& owner, Routine routine) {
    if (owner.isDestroyed() || !owner.node().activeInHierarchy() || !owner.node().scene()) {
        Log::Error("StartRoutine: the routine cannot start because its node '" + owner.name() + "' is inactive",
                   &owner);
        return {};
    }
    // Components that fade out when destroyed try to while their scene is torn down:
    // nothing would ever resume the routine, so it does not start.
    if (owner.node().scene()->isClosing()) return {};
    // From here the list must destroy the frame. On the earlier returns the Routine still owns it
    // and destroys it without having run its body.
    Routine::Handle root = routine.release();
    if (!root) return {};
    auto state = std::allocate_shared<RoutineState>(PooledAllocator<RoutineState>{});
    root.promise().state = state;
    // The routine is still at its initial suspension, so the first Step begins the body from here.
    state->leaf = root;
    state->owner = Ref<Component>(&owner);
    // Taken before the body runs, so a routine that deactivates its own owner before its first
    // wait is ended by the next ResumeAll.
    state->ownerInterruptions = owner.interruptions();
    entries.push_back(std::make_unique<Entry>(Entry{root, state}));
    // Runs at once up to the first wait, as the caller expects; the entry may move
    // if the routine starts others, so find it again afterwards.
    Entry* e = entries.back().get();
    const bool ended = Step(*e);
    if (ended) {
        auto it = std::find_if(entries.begin(), entries.end(), [&](auto& p) { return p.get() == e; });
        if (it != entries.end()) Release(*it);
    }
    return RoutineHandle(state);
}

void Routines::Stop(const RoutineHandle& handle) {
    auto s = handle.state.lock();
    if (!s || s->finished) return;
    s->stopRequested = true;
    if (s->running) return;  // it ends when it next suspends
    for (auto& slot : entries)
        if (slot && slot->state == s) Release(slot);
}

void Routines::StopAll(Component& owner) {
    for (auto& slot : entries) {
        if (!slot || slot->state->owner.get() != &owner) continue;
        slot->state->stopRequested = true;
        if (!slot->state->running) Release(slot);
    }
}

void Routines::ResumeAll() {
    // Routines started during the loop land beyond this count. They have already run to their
    // first wait and are first checked in the next call.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry* e = entries[i].get();
        if (!e) continue;
        // Endings are tested before Ready, so a predicate is not called once its owner is gone.
        if (e->state->finished || e->state->stopRequested || !e->state->OwnerIntact()) {
            Release(entries[i]);
            continue;
        }
        if (!e->state->Ready()) continue;
        // The slot is looked up again by index because a routine started inside Step may have
        // reallocated the list.
        if (Step(*e)) Release(entries[i]);
    }
    std::erase_if(entries, [](auto& p) { return !p; });
}

std::size_t Routines::RunningCount() {
    return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [](auto& p) {
        return p && !p->state->finished && !p->state->stopRequested && p->state->OwnerIntact();
    }));
}

void Routines::Clear() {
    for (auto& slot : entries) Release(slot);
    entries.clear();
}

RoutineHandle StartRoutine(Component& owner, Routine routine) { return Routines::Start(owner, std::move(routine)); }
void StopRoutine(const RoutineHandle& handle) { Routines::Stop(handle); }
void StopAllRoutines(Component& owner) { Routines::StopAll(owner); }

}  // namespace platform
