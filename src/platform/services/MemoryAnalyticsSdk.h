#pragma once

#include <string>
#include <vector>

#include "platform/services/AnalyticsSdk.h"

namespace platform {

/// Keeps the events it was given, for tests.
class MemoryAnalyticsSdk : public AnalyticsSdk {
public:
    struct Event {
        std::string name;
        std::vector<EventParameter> parameters;
    };
    std::vector<Event> events;

protected:
    void Write(std::string_view name, const std::vector<EventParameter>& parameters) override;
};

}  // namespace platform
