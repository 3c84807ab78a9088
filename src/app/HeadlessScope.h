#pragma once

#include <memory>

#include "platform/core/Log.h"

namespace platform {
class InputSource;
}

namespace app {

/// While a headless run lives it owns the log sink and the input source; on every way
/// out it puts the previous sink back, drops the input and ends the routines still
/// waiting (a level's spawn loop holds its frames until then).
class HeadlessScope {
public:
    HeadlessScope() = default;
    ~HeadlessScope();
    HeadlessScope(const HeadlessScope&) = delete;
    HeadlessScope& operator=(const HeadlessScope&) = delete;

    /// Sends the log to `sink` until the scope ends (the first call keeps the sink to restore).
    void SetSink(platform::Log::Sink sink);
    void SetInput(std::shared_ptr<platform::InputSource> input);

private:
    platform::Log::Sink previous;
    bool sinkSet = false;
};

}  // namespace app
