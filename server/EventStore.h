#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "EventSink.h"
#include "platform/services/AnalyticsEvent.h"

struct sqlite3;

/// The collector's events: one SQLite file (WAL), one row per install id and sequence
/// number, so a batch sent twice is stored once. Safe to call from several threads.
class EventStore : public EventSink {
public:
    /// Null, with `error` set, when the file cannot be opened or made.
    static std::unique_ptr<EventStore> Open(const std::filesystem::path& file, std::string& error);
    ~EventStore();
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    /// Stores a batch in one transaction: all of it or, on a failure, none.
    Added Add(const std::vector<platform::AnalyticsEvent>& events, std::int64_t receivedMs) override;
    std::int64_t Count();

private:
    EventStore() = default;
    sqlite3* db = nullptr;
    std::mutex lock;
};
