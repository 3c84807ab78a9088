#pragma once

#include <memory>
#include <string>

#include "ClickHouse.h"
#include "CommitRounds.h"
#include "EventSink.h"

/// The collector's events in ClickHouse, table crashroads.events, for many players and
/// many collectors: a ReplacingMergeTree ordered by install id and sequence number, so a
/// duplicate that slips past the check of one collector is merged away (the funnel reads
/// FINAL). The collector keeps no state of its own, so any number can stand behind a
/// load balancer. Batches arriving together share one check and one insert.
class ClickHouseStore : public EventSink {
public:
    static constexpr const char* table = "crashroads.events";

    /// Makes the database and table when missing; null with `error` set when the
    /// server cannot be reached or refuses.
    static std::unique_ptr<ClickHouseStore> Open(const std::string& address, std::string& error);
    Added Add(const std::vector<platform::AnalyticsEvent>& events, std::int64_t receivedMs) override;

private:
    /// One duplicate check and one insert for the whole round.
    bool Commit(const std::vector<CommitRounds::Batch*>& round);

    std::unique_ptr<ClickHouse> server;
    /// Last, so that it stops before the server's client goes.
    std::unique_ptr<CommitRounds> rounds;
};
