#pragma once

#include <cstddef>
#include <functional>

namespace platform {

/// Work handed back to the main thread, run at the start of a later frame
/// (Engine::Frame drains it before input is polled). Post may be called from any
/// thread, so an SDK callback can marshal its answer here.
class MainThreadQueue {
public:
    static void Post(std::function<void()> task);
    /// Runs the tasks posted before this call, in posting order. Tasks they post
    /// wait for the next drain, so a posted answer never arrives in the same step.
    static void Drain();
    static std::size_t PendingCount();
    /// Drops every pending task without running it.
    static void Clear();
};

}  // namespace platform
