#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/content/DefaultContentFolder.h"

namespace dev {

/// What the level checker searches and where its results go.
struct CheckSettings {
    std::string content = platform::DefaultContentFolder();
    /// The game scene; empty: the shipped one.
    std::string scene;
    std::uint64_t seed = 1;
    float frameTime = 1.0f / 60.0f;
    /// The folder the winning replays go to.
    std::string out = "content/replays";
    /// A file for the table of levels (Markdown); empty: printed only.
    std::string table;
    /// Child processes at once; 0: one per core.
    int jobs = 0;
    /// Schedules tried per level at most.
    int budget = 300;
    /// Naive runs per level (random taps at a person's pace); 0: none.
    int naiveRuns = 200;
    /// A file for one line per naive run (level, run, won, moves, crashes, taps, time); empty: none.
    std::string naiveLog;
    /// Runs per level of each model of the player panel; 0: none.
    int playerRuns = 100;
    /// A file for one line per panel run (level, model, run, won, moves, crashes, taps, time); empty: none.
    std::string playerLog;
    /// Indices (from 0) of the levels to check; empty: all of them.
    std::vector<int> levels;
};

/// The level checker: for each level of the game scene's catalogue it searches tap
/// schedules (the bot's own play, then taps on the cars on screen at times on a grid,
/// the ones the bot's look-ahead promises first) in forked children on every core,
/// writes the best winning schedule as a replay, and prints the table of levels. 0 when
/// every level checked can be won within its move budget.
int RunLevelCheck(const CheckSettings& settings);

}  // namespace dev
