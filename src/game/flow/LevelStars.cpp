#include "game/flow/LevelStars.h"

#include <algorithm>

#include "game/economy/SaveService.h"

std::int32_t LevelStars::ForWin(std::int32_t movesLeft, std::int32_t budget) {
    if (budget <= 0) return maxStars;
    const std::int64_t left = std::clamp(movesLeft, 0, budget);
    // In 64 bits: twice a budget near the int limit must not wrap.
    if (left * 2 >= static_cast<std::int64_t>(budget)) return 3;
    return left >= 1 ? 2 : 1;
}

std::int32_t LevelStars::Best(std::int32_t level) {
    // An unreadable text reads as never won (SaveService logs it); a number out of
    // range is clamped as the furthest level is, not rewritten.
    return std::clamp(SaveService::Get<std::int32_t>(BestKey(level), 0), 0, maxStars);
}

std::int32_t LevelStars::Record(std::int32_t level, std::int32_t stars) {
    const std::int32_t best = Best(level);
    const std::int32_t now = std::clamp(stars, 0, maxStars);
    if (now <= best) return best;
    SaveService::Set<std::int32_t>(BestKey(level), now);
    return now;
}
