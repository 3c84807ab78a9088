#pragma once

#include <cstdint>

/// A level's difficulty label; the value also indexes the flow's difficulty multipliers.
enum class LevelDifficulty : std::int32_t {
    EASY = 0,
    MEDIUM = 1,
    HARD = 2,
    SUPER_EASY = 3,
};
