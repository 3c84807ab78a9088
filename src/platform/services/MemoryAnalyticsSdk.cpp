/*
 * Appends a copy of each event, in call order, to `events`.
 */
#include "platform/services/MemoryAnalyticsSdk.h"

namespace platform {

void MemoryAnalyticsSdk::Write(std::string_view name, const std::vector<EventParameter>& parameters) {
    events.push_back(Event{std::string(name), parameters});
}

}  // namespace platform
