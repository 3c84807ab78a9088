/*
 * Collects reset callbacks and replays them in order.
 */
#include "platform/core/Statics.h"

#include <vector>

namespace platform {

namespace {
// Built on first call, so static initialisers in other files can register in whatever order they
// run.
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void Statics::Register(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void Statics::ResetAll() {
    for (auto& reset : Resets()) reset();
}

}  // namespace platform
