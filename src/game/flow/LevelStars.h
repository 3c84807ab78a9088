#pragma once

#include <cstdint>
#include <string>

/// How well each level was solved: one to three stars for the moves a win leaves
/// over, and per level the best result so far, kept in the save store.
class LevelStars {
public:
    static constexpr const char* savePrefix = "LevelStars";
    static constexpr std::int32_t maxStars = 3;

    /// Stars for a win with `movesLeft` of a budget of `budget` moves: three with at
    /// least half the budget left, two with at least one move to spare, one for a win
    /// on the last move. A level without a budget has nothing to spare and gives three.
    static std::int32_t ForWin(std::int32_t movesLeft, std::int32_t budget);

    /// The best result stored for level `level` (0-based): 0 when it was never won.
    /// A stored value out of range is read as the nearest valid count.
    static std::int32_t Best(std::int32_t level);
    /// Keeps `stars` as level `level`'s best when it beats the stored one; never
    /// lowers it. Returns the best after the call.
    static std::int32_t Record(std::int32_t level, std::int32_t stars);

    static std::string BestKey(std::int32_t level) {
        return std::string(savePrefix) + ".Best." + std::to_string(level);
    }
};
