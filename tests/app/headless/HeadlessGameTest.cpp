// The executable's headless modes as a player's scripted taps drive them.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/GameProcess.h"
#include "support/TempDataFolder.h"

namespace {

using testing_support::GameProcess;

/// The game times ("t=S ...") of the lines that contain `part`, in order.
std::vector<double> TimesOf(const std::string& text, const std::string& part) {
    std::vector<double> times;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.rfind("t=", 0) == 0 && line.find(part) != std::string::npos) times.push_back(std::atof(line.c_str() + 2));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return times;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// LEVEL 1 of the shipped game is its car tutorial, won by tapping the car under the
// hand, then the second one, which runs into the car ahead of it 0.25 s later; the
// win screen opens at 4.95 s, its COLLECT (shown from 6.15 s) at (270, 265) and
// WATCH AD at (270, 185) in the default 540 x 960 screen.
const std::string kWinLevelOne = "--tap 1.04:251.34,534.61 --tap 1.68:479.37,471.37 ";
const std::string kGame = "--headless --frames 720 " + kWinLevelOne;

TEST(HeadlessGame, TheWinScreensTwoGoldButtonsPressedOftenPayOnceAndContinueOnce) {
    const std::string orders[] = {
        // WATCH AD while the bar moves, again, then COLLECT once it shows, then WATCH AD.
        "--tap 5.67:270,185 --tap 6.07:270,185 --tap 7.07:270,265 --tap 7.57:270,185",
        // COLLECT as soon as it shows, then WATCH AD three times.
        "--tap 6.27:270,265 --tap 6.47:270,185 --tap 6.67:270,185 --tap 6.87:270,185 --tap 7.07:270,265",
    };
    for (const std::string& taps : orders) {
        SCOPED_TRACE(taps);
        const auto run = GameProcess::Run(kGame + taps);
        ASSERT_EQ(run.exitCode, 0) << run.text;
        EXPECT_EQ(Count(run.text, "gold collected: +100, gold 100\n"), 1u) << run.text;
        EXPECT_EQ(Count(run.text, "gold collected"), 1u) << run.text;
        EXPECT_EQ(Count(run.text, "start: LEVEL 2 (index 1)"), 1u) << run.text;
        EXPECT_EQ(Count(run.text, "start: "), 2u) << run.text;
        EXPECT_EQ(Count(run.text, "furthest level 3"), 0u) << run.text;
    }
}

TEST(HeadlessGame, WithoutTapsToComeTheRunCollectsTheGoldItself) {
    const auto run = GameProcess::Run(kGame);
    ASSERT_EQ(run.exitCode, 0) << run.text;
    EXPECT_EQ(Count(run.text, "gold collected: +100, gold 100\n"), 1u) << run.text;
    EXPECT_EQ(Count(run.text, "start: LEVEL 2 (index 1)"), 1u) << run.text;
}

// LEVEL 3's replay tap at 1.01 s crashes once 0.24 s later and reaches its target of
// two 1.34 s after the tap; UNDO sits at (100, 62).
TEST(HeadlessGame, AnUndoBringsTheLevelBackToJustBeforeTheLastTapForItsPrice) {
    testing_support::TempDataFolder data;
    const std::string game = "--headless --data '" + data.path().string() + "' ";
    // Gold first: LEVEL 1 won and its gold collected.
    ASSERT_EQ(GameProcess::Run(game + "--frames 720 " + kWinLevelOne).exitCode, 0);
    const std::filesystem::path saved = data.path() / "save.db";
    const std::filesystem::path copy = data.path() / "save.copy";
    std::filesystem::copy_file(saved, copy);

    const std::string level3 = game + "--frames 500 --level 2 --tap 1.01:290.04,301.51 ";
    const auto plain = GameProcess::Run(level3);
    ASSERT_EQ(plain.exitCode, 0) << plain.text;
    std::filesystem::copy_file(copy, saved, std::filesystem::copy_options::overwrite_existing);
    // Undo between the two crashes, then the same tap again in the first frame after it.
    const auto undone = GameProcess::Run(level3 + "--tap 1.6:100,62 --tap 1.605:290.04,301.51");
    ASSERT_EQ(undone.exitCode, 0) << undone.text;

    EXPECT_NE(undone.text.find("clicks Undo"), std::string::npos) << undone.text;
    EXPECT_NE(undone.text.find("gold spent: 20, gold 80\n"), std::string::npos) << undone.text;
    EXPECT_NE(undone.text.find("undo: moves left 2 -> 3, crashes 1 -> 0, gold 80, errors 1"), std::string::npos)
        << undone.text;
    EXPECT_EQ(Count(undone.text, "start: LEVEL 3"), 1u) << "the same attempt, not a new start";
    // The tap made again plays out as the first time did: the level was as before it.
    const std::vector<double> plainMoves = TimesOf(plain.text, "move: "), plainCrashes = TimesOf(plain.text, "CRASH");
    const std::vector<double> undoneMoves = TimesOf(undone.text, "move: "), undoneCrashes = TimesOf(undone.text, "CRASH");
    ASSERT_EQ(plainMoves.size(), 1u) << plain.text;
    ASSERT_EQ(undoneMoves.size(), 2u) << undone.text;
    ASSERT_GE(plainCrashes.size(), 2u);
    ASSERT_GE(undoneCrashes.size(), 3u);
    EXPECT_LT(undoneCrashes[0], TimesOf(undone.text, "undo: ").at(0)) << "the first crash came before the undo";
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(undoneCrashes[static_cast<std::size_t>(i + 1)] - undoneMoves[1],
                    plainCrashes[static_cast<std::size_t>(i)] - plainMoves[0], 0.015)
            << undone.text;
    EXPECT_NE(undone.text.find("win: LEVEL 3"), std::string::npos) << undone.text;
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
