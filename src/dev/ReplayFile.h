#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dev/TapScript.h"

namespace dev {

/// A level's recorded play: which level of which game scene, the seed, the screen size
/// the taps were made at, the taps (seconds from the level's start, screen pixels) and
/// the result they reached. A text file:
///
///     # crashroads replay
///     scene scenes/Game.json
///     level 2
///     seed 1
///     size 540x960
///     expect win moves 2 crashes 2 time 4.35
///     tap 1.242:270.5,480.25
class ReplayFile {
public:
    std::string scene;
    /// Index of the level in the catalogue, from 0 (LEVEL 1 is index 0).
    int level = 0;
    std::uint64_t seed = 1;
    int width = 0;
    int height = 0;
    bool expectWin = false;
    int expectMoves = 0;
    int expectCrashes = 0;
    /// Seconds of real time from the level's start to its end.
    double expectTime = 0;
    std::vector<TapScript::Tap> taps;

    /// False with `error` naming the file, the line and what is wrong.
    bool Read(const std::string& path, std::string& error);
    std::string Text() const;
    bool Write(const std::string& path, std::string& error) const;
};

}  // namespace dev
