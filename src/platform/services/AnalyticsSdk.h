#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The answer of the analytics SDK's dependency check.
enum class DependencyStatus { Available, UnavailableMissing, UnavailableDisabled, UnavailableOther };

/// The status's name, as written in log lines ("Available", "UnavailableMissing"...).
const char* DependencyStatusName(DependencyStatus status);

/// One parameter of an analytics event: a name and a text value.
struct EventParameter {
    std::string name;
    std::string value;
};

/// The mobile analytics SDK's interface. Its dependency check answers later, on the
/// main thread (through MainThreadQueue, at the start of a later frame); events are
/// dropped until a check has answered Available, after a negative answer, and while
/// sharing is off. QueuedAnalyticsSdk is the client of a real run.
class AnalyticsSdk {
public:
    AnalyticsSdk();
    virtual ~AnalyticsSdk();
    AnalyticsSdk(const AnalyticsSdk&) = delete;
    AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

    /// Starts the dependency check and returns at once; `onAnswer` (may be empty)
    /// runs on the main thread when the answer arrives. Never runs if this SDK is
    /// destroyed first.
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> onAnswer);
    /// Records an event once the SDK is ready; dropped silently before.
    void LogEvent(std::string_view name, const std::vector<EventParameter>& parameters);
    /// A positive dependency answer has arrived.
    bool ready() const;

    /// Moves deliveries on; called once a frame, never waits.
    virtual void Poll() {}
    /// The player's data-sharing switch: off drops every event not yet sent and
    /// records none until it is on again.
    virtual void SetSharing(bool on) { sharing = on; }
    bool sharingOn() const { return sharing; }
    /// At the end of a run: waits up to `seconds` for what is waiting to be sent.
    virtual void Flush(double seconds) { (void)seconds; }

    /// Test switch: the answer every later check gives.
    DependencyStatus answer = DependencyStatus::Available;

protected:
    /// Records one event of a ready SDK.
    virtual void Write(std::string_view name, const std::vector<EventParameter>& parameters) = 0;
    bool sharing = true;

private:
    struct State {
        bool ready = false;
    };
    std::shared_ptr<State> state;
};

}  // namespace platform
