#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

/// A level's winning taps in a web address, so a player can send a solution on: the
/// level, the seed its randomness started from, and each tap as the frame of the level
/// it came in (60 frames a second from the level's start) and its point in the game's
/// portrait box as a share of the box's width and height, so the taps land on the same
/// cars whatever the size of the screen that plays them. The text (after "#play="):
///
///     1-<level>-<seed, hex>-<frame>.<x in 1/10000>.<y in 1/10000>_<frame>...
class SolutionLink {
public:
    static constexpr int version = 1;
    static constexpr double framesPerSecond = 60;
    /// Limits on what a link may ask: a level lasts minutes, not hours.
    static constexpr int mostTaps = 200;
    static constexpr int lastFrame = 60 * 60 * 10;
    static constexpr std::size_t longestText = 4096;
    static constexpr int pointScale = 10000;

    struct Tap {
        int frame = 0;
        /// 0 to pointScale across the box, from its bottom-left corner.
        int x = 0;
        int y = 0;
    };

    int level = 0;
    std::uint64_t seed = 0;
    std::vector<Tap> taps;

    std::string Text() const;
    /// False, with `error` saying in words what does not fit, when `text` is not a link
    /// of this version or asks for more than the limits above. The level index is only
    /// checked for being a number from 0 up: the caller knows the catalogue.
    bool Read(const std::string& text, std::string& error);
};

}  // namespace app
