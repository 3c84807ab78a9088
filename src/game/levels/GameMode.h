#pragma once

#include <cstdint>

/// How a level can be lost.
enum class GameMode : std::int32_t {
    /// Only by running out of moves.
    ERROR = 0,
    /// Also when the level's countdown reaches zero.
    TIME = 1,
};
