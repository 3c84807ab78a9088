/*
 * Stores analytics events in a queue first and delivers them later, so recording never waits for
 * the network. Write stamps and queues an event, Poll posts the oldest ones as one JSON batch, and
 * Finish removes that batch or schedules a retry. They share sendingThrough, the sequence number
 * of the last event in the batch under way, which is 0 when no result is awaited. Flush drives the
 * same Poll loop at the end of a run.
 */
#include "platform/services/QueuedAnalyticsSdk.h"

#include <algorithm>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/AnalyticsEvent.h"
#include "platform/services/AnalyticsQueue.h"
#include "platform/services/HttpClient.h"

namespace platform {

QueuedAnalyticsSdk::QueuedAnalyticsSdk(std::filesystem::path dataFolder, std::string collectorUrl,
                                       std::unique_ptr<HttpClient> http)
    : folder(std::move(dataFolder)),
      collector(std::move(collectorUrl)),
      client(std::move(http)),
      sessionId(AnalyticsEvent::NewId()) {}

// Defined here because the header only declares AnalyticsQueue, and unique_ptr needs the complete
// type to delete it.
QueuedAnalyticsSdk::~QueuedAnalyticsSdk() = default;

// The flag is set before opening, so a failed open is not tried again: later calls return null and
// callers must check for it.
AnalyticsQueue* QueuedAnalyticsSdk::queue() {
    // Opened when first needed, so a run that records and sends nothing makes no file.
    if (!openTried) {
        openTried = true;
        events = AnalyticsQueue::Open(folder);
    }
    return events.get();
}

void QueuedAnalyticsSdk::Write(std::string_view name, const std::vector<EventParameter>& parameters) {
    AnalyticsQueue* q = queue();
    if (!q) return;
    AnalyticsEvent event;
    event.install = q->install();
    event.session = sessionId;
    event.time = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    event.build = CRASHROADS_VERSION;
    event.name = std::string(name);
    event.params = parameters;
    // This number only serves the check below; the one Push supplies replaces it, and the event is
    // serialised again with it.
    event.seq = q->nextSeq();
    // One event the collector would refuse would take its whole batch with it: it is
    // dropped here instead, alone.
    std::string error;
    AnalyticsEvent check;
    if (!AnalyticsEvent::FromJson(nlohmann::json::parse(event.ToJson()), check, error)) {
        Log::Warning("Analytics: event '" + event.name.substr(0, 40) + "' not sent (" + error + ")");
        return;
    }
    q->Push([&event](std::int64_t seq) {
        event.seq = seq;
        return event.ToJson();
    });
}

// Going through queue() opens a queue not yet used in this run, so events left by an earlier run
// are cleared too.
void QueuedAnalyticsSdk::SetSharing(bool on) {
    AnalyticsSdk::SetSharing(on);
    if (on) return;
    // What was not sent yet is not sent at all; a batch on its way may still arrive.
    if (AnalyticsQueue* q = queue()) q->Clear();
}

void QueuedAnalyticsSdk::Poll() {
    if (!client || collector.empty() || !sharing) return;
    // sendingThrough is tested as well because a request that could not start leaves the client
    // idle with a failure still to collect.
    if (client->busy() || sendingThrough != 0) {
        HttpClient::Result result;
        if (client->Poll(result)) Finish(result.status, result.error);
        return;
    }
    // An open queue must hold something. An unopened one is tried once, so events from an earlier
    // run go out even if this run records none.
    if (events ? events->size() == 0 : openTried) return;
    const Clock::time_point now = Clock::now();
    if (now < nextAttempt) return;
    AnalyticsQueue* q = queue();
    if (!q || q->size() == 0) return;
    const auto batch = q->Oldest(AnalyticsEvent::maxBatchEvents);
    std::string body = "{\"events\":[";
    // 0 also means that no event has been taken yet, so the first one skips the size test and a
    // single long event cannot block the queue. The 3 in that test counts the comma and the
    // closing two characters.
    std::int64_t last = 0;
    for (const auto& entry : batch) {
        // A batch stays under the collector's size limit, however long the events.
        if (last != 0 && body.size() + entry.body.size() + 3 > AnalyticsEvent::maxBodyBytes) break;
        if (last != 0) body += ',';
        body += entry.body;
        last = entry.seq;
    }
    body += "]}";
    // Set before Start, whose return value is not needed: a failed start is reported by the next
    // Poll and ends in Finish like any other failure.
    sendingThrough = last;
    client->Start(collector, body);
}

// Clears sendingThrough first, so whatever the outcome a later Poll can build a new batch. On a
// retry the events are still queued and are simply read again.
void QueuedAnalyticsSdk::Finish(int status, const std::string& error) {
    const std::int64_t through = std::exchange(sendingThrough, 0);
    AnalyticsQueue* q = queue();
    if (status >= 200 && status < 300) {
        if (q) q->RemoveThrough(through);
        if (failedAttempts > 0) Log::Info("Analytics: the collector answers again");
        failedAttempts = 0;
        nextAttempt = Clock::now() + betweenBatches;
        return;
    }
    if (status >= 400 && status < 500 && status != 408 && status != 429) {
        // Refused as it stands: sending it again would only be refused again.
        if (q) q->RemoveThrough(through, true);
        Log::Warning("Analytics: the collector refused a batch (HTTP " + std::to_string(status) + "); dropped");
        nextAttempt = Clock::now() + betweenBatches;
        return;
    }
    // Reached without an answer (status 0) and for 408, 429 and other statuses not handled above.
    ++failedAttempts;
    auto wait = firstBackOff;
    // With the default limits the waits are 500 ms, 1 s, 2 s and so on to 32 s at the seventh
    // failure; the eighth gives 64 s, cut to 60 s. Stopping at the limit keeps the doubling from
    // overflowing.
    for (int i = 1; i < failedAttempts && wait < maxBackOff; ++i) wait *= 2;
    wait = std::min(wait, maxBackOff);
    if (failedAttempts == 1)
        Log::Info("Analytics: collector not reached (" + (status ? "HTTP " + std::to_string(status) : error) +
                  "); events wait in the queue");
    nextAttempt = Clock::now() + wait;
}

// Blocks the caller until the time is up, nothing waits or an attempt has failed. A queue this run
// never opened does not count as waiting.
void QueuedAnalyticsSdk::Flush(double seconds) {
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(seconds));
    while (Clock::now() < end && client && sharing && !collector.empty()) {
        const bool waiting = sendingThrough != 0 || (events && events->size() > 0);
        // A collector that is down is not waited for.
        if (!waiting || failedAttempts > 0) break;
        Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace platform
