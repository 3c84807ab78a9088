/*
 * Keeps one process-wide task list behind a mutex. Post appends under the lock, while Drain and
 * Clear swap the whole list out and handle it after unlocking.
 */
#include "platform/services/MainThreadQueue.h"

#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/Statics.h"

namespace platform {

namespace {

// Built on first call, so a Post during another file's static initialisation still finds a live
// mutex.
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}

std::vector<std::function<void()>>& Pending() {
    static std::vector<std::function<void()>> tasks;
    return tasks;
}

StaticReset reset([] { MainThreadQueue::Clear(); });

}  // namespace

void MainThreadQueue::Post(std::function<void()> task) {
    // An empty function would throw when Drain calls it.
    if (!task) return;
    std::lock_guard<std::mutex> lock(Mutex());
    Pending().push_back(std::move(task));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        batch.swap(Pending());
    }
    // Runs unlocked, so a task may call Post without deadlocking.
    for (auto& task : batch) task();
}

std::size_t MainThreadQueue::PendingCount() {
    std::lock_guard<std::mutex> lock(Mutex());
    return Pending().size();
}

void MainThreadQueue::Clear() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(Mutex());
        dropped.swap(Pending());
    }
    // Destroyed outside the lock: a task's captures may post from their destructors.
}

}  // namespace platform
