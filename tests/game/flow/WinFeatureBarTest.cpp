/*
 * Checks, case by case, how WinFeatureBar::For turns the unlock levels and the level won into the
 * feature to show and the start and end of its bar.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/WinFeatureBar.h"

namespace {

TEST(WinFeatureBarProgress, AWinFillsTheNextFeaturesBarByOneLevelsShareAndPastTheLastUnlockStaysFull) {
    struct Case {
        std::vector<std::int32_t> unlocks;
        std::int32_t level;
        std::int32_t feature;
        bool allUnlocked;
        float from, to;
    };
    // Level 6 lies between unlocks 4 and 9, a stretch of 5, so the bar runs from 2/5 to 3/5.
    // Before the first unlock the stretch starts at 0: level 3 of 4 gives 3/4 to 1.
    const Case cases[] = {
        {{4, 9, 14}, 6, 1, false, 0.4f, 0.6f},
        {{4, 9, 14}, 3, 0, false, 0.75f, 1.0f},  // the win that completes the first feature
        {{4, 9, 14}, 0, 0, false, 0.0f, 0.25f},
        {{4, 9, 14}, 14, 2, true, 1.0f, 1.0f},  // at the last unlock: every feature is open
        {{4, 9, 14}, 40, 2, true, 1.0f, 1.0f},
        {{}, 3, 0, true, 1.0f, 1.0f},  // no features at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " of " + std::to_string(c.unlocks.size()) + " unlocks");
        const WinFeatureBar::Progress progress = WinFeatureBar::For(c.unlocks, c.level);
        EXPECT_EQ(progress.feature, c.feature);
        EXPECT_EQ(progress.allUnlocked, c.allUnlocked);
        EXPECT_FLOAT_EQ(progress.from, c.from);
        EXPECT_FLOAT_EQ(progress.to, c.to);
    }
}

}  // namespace
