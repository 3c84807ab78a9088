/*
 * Takes over the process-wide log sink and input source for a run and gives them up in its
 * destructor, so early returns are covered too.
 */
#include "app/HeadlessScope.h"

#include <utility>

#include "platform/input/Input.h"
#include "platform/routine/Routine.h"

namespace app {

HeadlessScope::~HeadlessScope() {
    if (sinkSet) platform::Log::SetSink(std::move(previous));
    platform::Input::Reset();
    platform::Routines::Clear();
}

void HeadlessScope::SetSink(platform::Log::Sink sink) {
    platform::Log::Sink old = platform::Log::SetSink(std::move(sink));
    // A later call replaces the sink but leaves previous alone.
    if (sinkSet) return;
    previous = std::move(old);
    sinkSet = true;
}

void HeadlessScope::SetInput(std::shared_ptr<platform::InputSource> input) {
    platform::Input::SetSource(std::move(input));
}

}  // namespace app
