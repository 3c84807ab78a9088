#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "EventSink.h"
#include "platform/services/AnalyticsEvent.h"

/// Group commit for a store: batches that arrive while a round is being written wait and
/// go together in the next round (one transaction, one sync or one insert), so many
/// players cost a write per round rather than one each. Each Add returns once its round
/// is written, with its own counts.
class CommitRounds {
public:
    struct Batch {
        const std::vector<platform::AnalyticsEvent>* events = nullptr;
        std::int64_t received = 0;
        /// Set by the commit for each batch of the round.
        EventSink::Added added;
        bool done = false;
    };
    /// Writes a round; false when nothing of it was stored.
    using Commit = std::function<bool(const std::vector<Batch*>& round)>;

    explicit CommitRounds(Commit commit);
    ~CommitRounds();
    CommitRounds(const CommitRounds&) = delete;
    CommitRounds& operator=(const CommitRounds&) = delete;

    EventSink::Added Add(const std::vector<platform::AnalyticsEvent>& events, std::int64_t receivedMs);

private:
    /// A round's size is bounded, so a store's query stays of a reasonable length.
    static constexpr std::size_t maxRound = 64;

    void WriteRounds();

    Commit commit;
    std::mutex lock;
    std::condition_variable arrived;
    std::condition_variable written;
    std::deque<Batch*> waiting;
    bool stopping = false;
    std::thread writer;
};
