#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CommitRounds.h"
#include "EventSink.h"
#include "platform/services/AnalyticsEvent.h"

struct sqlite3;

/// The collector's events: one SQLite file (WAL), one row per install id and sequence
/// number, so a batch sent twice is stored once. Safe to call from several threads.
/// Batches that arrive together are committed together (one transaction, one sync to
/// the disk), so many players cost a sync per round, not one each; a batch is answered
/// only once its round has reached the disk.
class EventStore : public EventSink {
public:
    /// Null, with `error` set, when the file cannot be opened or made.
    static std::unique_ptr<EventStore> Open(const std::filesystem::path& file, std::string& error);
    ~EventStore();
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    /// Stores a batch, all of it or, on a failure, none; waits for its commit.
    Added Add(const std::vector<platform::AnalyticsEvent>& events, std::int64_t receivedMs) override;
    std::int64_t Count();

private:
    EventStore() = default;
    /// One transaction for the whole round; false (nothing stored) on a failure.
    bool Commit(const std::vector<CommitRounds::Batch*>& round);

    sqlite3* db = nullptr;
    /// Guards the connection (the rounds, Count).
    std::mutex dbLock;
    /// Last, so that it stops before the connection closes.
    std::unique_ptr<CommitRounds> rounds;
};
