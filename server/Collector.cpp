/*
 * Takes one post through the gate, the content type check, the parser and the store; the first
 * step to refuse decides the status. The gate comes first, so a post it turns away costs no
 * parsing.
 */
#include "Collector.h"

#include <chrono>
#include <vector>

#include "EventSink.h"
#include "PostGate.h"
#include "platform/services/AnalyticsEvent.h"

Collector::Answer Collector::Post(const std::string& address, const std::string& contentType,
                                  const std::string& body) {
    if (!gate.Admit(address)) return {429, "too many posts"};
    // A prefix test, so parameters such as a charset may follow.
    if (contentType.rfind("application/json", 0) != 0) return {415, "not application/json"};
    std::vector<platform::AnalyticsEvent> events;
    std::string error;
    // The 413 depends on the parser's exact wording: with any other text an oversized body would
    // answer 400.
    if (!platform::AnalyticsEvent::ParseBatch(body, events, error))
        return {error == "body too large" ? 413 : 400, error};
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    const EventSink::Added added = store.Add(events, now);
    if (!added.ok) return {503, "cannot store the batch"};
    return {200, "{\"stored\":" + std::to_string(added.stored) + ",\"duplicates\":" +
                     std::to_string(added.duplicates) + "}"};
}
