/*
 * Holds what analytics clients share: the delayed dependency answer, and the gate in LogEvent that
 * passes events to the subclass's Write only when the SDK is ready and sharing is on. The ready
 * flag lives in a shared State, which a queued answer can test after the SDK is gone.
 */
#include "platform/services/AnalyticsSdk.h"

#include "platform/services/MainThreadQueue.h"

namespace platform {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "Unknown";
}

AnalyticsSdk::AnalyticsSdk() : state(std::make_shared<State>()) {}

AnalyticsSdk::~AnalyticsSdk() = default;

void AnalyticsSdk::CheckAndFixDependencies(std::function<void(DependencyStatus)> onAnswer) {
    // Copied now, so changing `answer` later does not alter a check already under way.
    const DependencyStatus status = answer;
    // The answer is marshalled like a real SDK's callback: never inside this call.
    MainThreadQueue::Post([weak = std::weak_ptr<State>(state), status, onAnswer = std::move(onAnswer)] {
        auto alive = weak.lock();
        if (!alive) return;
        // Set before the callback runs, so the callback can already log events.
        if (status == DependencyStatus::Available) alive->ready = true;
        if (onAnswer) onAnswer(status);
    });
}

void AnalyticsSdk::LogEvent(std::string_view name, const std::vector<EventParameter>& parameters) {
    if (state->ready && sharing) Write(name, parameters);
}

bool AnalyticsSdk::ready() const { return state->ready; }

}  // namespace platform
