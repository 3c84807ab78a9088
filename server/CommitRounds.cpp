/*
 * Gathers batches from many threads and writes them in rounds on one thread. Add queues a pointer
 * to a batch on its own stack and sleeps until that batch is done. WriteRounds takes up to 64 at a
 * time, commits them and wakes the callers, so 100 waiting batches go as 64 and then 36.
 */
#include "CommitRounds.h"

#include <algorithm>
#include <utility>

CommitRounds::CommitRounds(Commit write) : commit(std::move(write)), writer([this] { WriteRounds(); }) {}

CommitRounds::~CommitRounds() {
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    arrived.notify_all();
    // Batches still waiting are written first: the writer leaves only when the queue is empty.
    writer.join();
}

EventSink::Added CommitRounds::Add(const std::vector<platform::AnalyticsEvent>& events, std::int64_t receivedMs) {
    Batch batch;
    batch.events = &events;
    batch.received = receivedMs;
    std::unique_lock<std::mutex> hold(lock);
    if (stopping) return EventSink::Added{};
    waiting.push_back(&batch);
    arrived.notify_one();
    written.wait(hold, [&batch] { return batch.done; });
    return batch.added;
}

void CommitRounds::WriteRounds() {
    std::vector<Batch*> round;
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(lock);
            arrived.wait(hold, [this] { return stopping || !waiting.empty(); });
            if (waiting.empty()) return;
            const auto take = waiting.begin() + static_cast<std::ptrdiff_t>(std::min(waiting.size(), maxRound));
            round.assign(waiting.begin(), take);
            waiting.erase(waiting.begin(), take);
        }
        for (Batch* b : round) b->added = EventSink::Added{};
        // Runs without the lock, so new batches can queue meanwhile.
        const bool ok = commit(round);
        {
            // Once this lock is released a caller may return and its batch is gone, so the round's
            // pointers must not be used after it.
            std::lock_guard<std::mutex> hold(lock);
            for (Batch* b : round) {
                if (!ok) b->added = EventSink::Added{};
                b->done = true;
            }
        }
        written.notify_all();
    }
}
