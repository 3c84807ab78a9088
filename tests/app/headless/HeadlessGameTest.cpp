// The executable's headless modes as a player's scripted taps drive them.
#include <string>

#include <gtest/gtest.h>

#include "support/GameProcess.h"

namespace {

using testing_support::GameProcess;

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// LEVEL 1 of the shipped game is won by one tap on its car (its replay's tap); the
// win screen opens at 5.5 s with COLLECT at (270, 265) and WATCH AD at (270, 185) in
// the default 540 x 960 screen.
const std::string kWinLevelOne = "--headless --frames 720 --tap 1.01:183.61,466.81 ";

TEST(HeadlessGame, TheWinScreensTwoGoldButtonsPressedOftenPayOnceAndContinueOnce) {
    const std::string orders[] = {
        // WATCH AD while the bar moves, again, then COLLECT once it shows, then WATCH AD.
        "--tap 5.6:270,185 --tap 6.0:270,185 --tap 7.0:270,265 --tap 7.5:270,185",
        // COLLECT as soon as it shows, then WATCH AD three times.
        "--tap 6.8:270,265 --tap 7.0:270,185 --tap 7.2:270,185 --tap 7.4:270,185 --tap 7.6:270,265",
    };
    for (const std::string& taps : orders) {
        SCOPED_TRACE(taps);
        const auto run = GameProcess::Run(kWinLevelOne + taps);
        ASSERT_EQ(run.exitCode, 0) << run.text;
        EXPECT_EQ(Count(run.text, "gold collected: +100, gold 100\n"), 1u) << run.text;
        EXPECT_EQ(Count(run.text, "gold collected"), 1u) << run.text;
        EXPECT_EQ(Count(run.text, "start: LEVEL 2 (index 1)"), 1u) << run.text;
        EXPECT_EQ(Count(run.text, "start: "), 2u) << run.text;
        EXPECT_EQ(Count(run.text, "furthest level 3"), 0u) << run.text;
    }
}

TEST(HeadlessGame, WithoutTapsToComeTheRunCollectsTheGoldItself) {
    const auto run = GameProcess::Run(kWinLevelOne);
    ASSERT_EQ(run.exitCode, 0) << run.text;
    EXPECT_EQ(Count(run.text, "gold collected: +100, gold 100\n"), 1u) << run.text;
    EXPECT_EQ(Count(run.text, "start: LEVEL 2 (index 1)"), 1u) << run.text;
}

TEST(HeadlessGame, TheCrashLevelNeedsBothOfItsTapsTargetAndPrintsNoOutsideCount) {
    const auto run = GameProcess::Run("--headless --crash-level --frames 720");
    ASSERT_EQ(run.exitCode, 0) << run.text;
    // Both taps are accepted: five moves, two spent, and the Waiter's tap crashes it.
    EXPECT_NE(run.text.find("tap on Waiter"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("CRASH (Waiter)"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find(" target=3 won=yes "), std::string::npos) << run.text;
    EXPECT_NE(run.text.find(" moves=3\n"), std::string::npos) << run.text;
    EXPECT_EQ(run.text.find("outside="), std::string::npos) << run.text;
    EXPECT_EQ(run.text.find("error"), std::string::npos) << run.text;
}

}  // namespace
