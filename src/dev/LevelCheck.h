#pragma once

#include "app/Options.h"

namespace app {

/// The level checker: for each level of the game scene's catalogue it searches tap
/// schedules (the bot's own play, then taps on the cars on screen at times on a grid,
/// the ones the bot's look-ahead promises first) in forked children on every core,
/// writes the best winning schedule as a replay, and prints the table of levels. 0 when
/// every level checked can be won within its move budget.
int RunLevelCheck(const Options& options);

}  // namespace app
