#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/AnalyticsSdk.h"
#include "platform/services/HttpClient.h"

namespace platform {

class AnalyticsQueue;

/// The analytics client of a real run. Each event is stamped (install id, session id,
/// sequence number, Unix time in ms, build) and stored in the AnalyticsQueue of the
/// data folder before LogEvent returns. With a collector, Poll sends the oldest
/// events in batches, one request at a time, and removes them once the collector has
/// answered 2xx; no answer, 408, 429 or 5xx retries with a back-off that doubles up to
/// a minute; any other 4xx drops the batch, counted and logged. Without a collector
/// (or a client) the events wait in the queue for a run that has one.
class QueuedAnalyticsSdk : public AnalyticsSdk {
public:
    using Clock = std::chrono::steady_clock;

    QueuedAnalyticsSdk(std::filesystem::path folder, std::string collector, std::unique_ptr<HttpClient> client);
    ~QueuedAnalyticsSdk() override;

    void Poll() override;
    void SetSharing(bool on) override;
    void Flush(double seconds) override;

    /// Null until the queue is first needed, and when it cannot be opened.
    AnalyticsQueue* queue();
    const std::string& session() const { return sessionId; }
    int failures() const { return failedAttempts; }

    /// First retry after this, doubling to `maxBackOff`.
    std::chrono::milliseconds firstBackOff{500};
    std::chrono::milliseconds maxBackOff{60000};
    /// Between two batches that both succeed, so a busy queue is not a flood.
    std::chrono::milliseconds betweenBatches{200};

protected:
    void Write(std::string_view name, const std::vector<EventParameter>& parameters) override;

private:
    void Finish(int status, const std::string& error);

    std::filesystem::path folder;
    std::string collector;
    std::unique_ptr<HttpClient> client;
    std::unique_ptr<AnalyticsQueue> events;
    bool openTried = false;
    std::string sessionId;
    std::int64_t sendingThrough = 0;
    int failedAttempts = 0;
    Clock::time_point nextAttempt{};
};

}  // namespace platform
