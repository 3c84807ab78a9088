#pragma once

#include <cstdint>
#include <vector>

#include "platform/services/AnalyticsEvent.h"

/// Where the collector puts what it takes: SQLite (EventStore) or ClickHouse.
class EventSink {
public:
    struct Added {
        bool ok = false;
        int stored = 0;
        int duplicates = 0;
    };
    virtual ~EventSink() = default;
    /// Stores a batch, dropping the events whose install id and sequence number are
    /// stored already. Safe to call from several threads.
    virtual Added Add(const std::vector<platform::AnalyticsEvent>& events, std::int64_t receivedMs) = 0;
};
