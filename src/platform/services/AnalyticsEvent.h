#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/services/AnalyticsSdk.h"

namespace platform {

/// One analytics event as the client queues and sends it and the collector stores it.
/// On the wire a batch is {"events":[EVENT, ...]} and an event is
/// {"install":"<32 hex>","session":"<32 hex>","seq":1,"time":<unix ms>,"build":"0.1.0",
///  "name":"level_start","params":{"level_index":"0"}}.
/// Nothing in it says who the player is: the install id is random, made on first use.
struct AnalyticsEvent {
    std::string install;
    std::string session;
    std::int64_t seq = 0;
    std::int64_t time = 0;
    std::string build;
    std::string name;
    std::vector<EventParameter> params;

    /// What a collector takes at most, and the client therefore sends at most.
    static constexpr std::size_t maxBatchEvents = 100;
    static constexpr std::size_t maxBodyBytes = 64 * 1024;
    static constexpr int maxDepth = 4;
    static constexpr std::size_t maxParams = 8;

    /// The event's JSON text (text that is not UTF-8 gets replacement characters).
    std::string ToJson() const;
    /// Reads one event of a batch, strictly: every field present with its type, ids of
    /// 32 lower-case hex digits, seq >= 1, names of [a-z_], values and builds of
    /// [A-Za-z0-9_.+-]. False, with `error` saying what is wrong, otherwise.
    static bool FromJson(const nlohmann::json& json, AnalyticsEvent& event, std::string& error);
    /// Reads a whole batch body, refusing one too large, nested deeper than `maxDepth`,
    /// not JSON, with no events or more than `maxBatchEvents`, or with any event wrong.
    static bool ParseBatch(std::string_view body, std::vector<AnalyticsEvent>& events, std::string& error);
    /// A fresh random id of 32 hex digits (not from the game's random source).
    static std::string NewId();
};

}  // namespace platform
