#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

/// The events waiting to be sent: `analytics.db` in the data folder, one SQLite file
/// in WAL mode with synchronous=FULL, so an event pushed has reached the disk when
/// Push returns and survives a crash or a kill. It also keeps the install id and the
/// next sequence number, so numbers never repeat for an install. Bounded: past
/// `capacity` events the oldest are dropped and counted. Every statement binds.
class AnalyticsQueue {
public:
    static constexpr const char* fileName = "analytics.db";

    struct Entry {
        std::int64_t seq = 0;
        std::string body;
    };

    /// Opens or makes the queue in `folder`; null, with an error logged, when it
    /// cannot (a link in its place is refused). A damaged file is moved aside.
    static std::unique_ptr<AnalyticsQueue> Open(const std::filesystem::path& folder, std::size_t capacity = 10000);
    ~AnalyticsQueue();
    AnalyticsQueue(const AnalyticsQueue&) = delete;
    AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;

    const std::string& install() const { return installId; }
    /// The number the next pushed event gets.
    std::int64_t nextSeq() const { return next; }
    std::size_t size() const { return count; }
    /// Events dropped to keep the bound (or refused by the collector), over all runs.
    std::int64_t dropped() const { return droppedCount; }

    /// Stores the event that `make(seq)` writes for the next sequence number, in one
    /// transaction with the counter. False (logged once) when the disk refuses.
    template <typename Make>
    bool Push(Make&& make) {
        return Store(next, make(next));
    }
    /// Up to `limit` oldest events, oldest first.
    std::vector<Entry> Oldest(std::size_t limit);
    /// Removes the events up to and including `seq` (sent or refused); `refused` counts
    /// them as dropped.
    void RemoveThrough(std::int64_t seq, bool refused = false);
    /// Removes every waiting event (sharing turned off).
    void Clear();

private:
    AnalyticsQueue() = default;
    bool Store(std::int64_t seq, const std::string& body);
    bool Exec(const char* sql);
    std::string Meta(const char* key, const std::string& fallback);
    bool SetMeta(const char* key, const std::string& value);
    std::int64_t CountRows();

    std::filesystem::path path;
    sqlite3* db = nullptr;
    std::string installId;
    std::int64_t next = 1;
    std::size_t count = 0;
    std::size_t capacity = 0;
    std::int64_t droppedCount = 0;
    bool failing = false;
};

}  // namespace platform
