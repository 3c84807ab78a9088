// The shipped game reads a level's file while a screen waits for the tap that starts
// it (the menu, the win screen, the lose screen), never in a frame of play.
#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "app/LevelRun.h"
#include "app/Options.h"
#include "app/ReplayFile.h"
#include "app/TapScript.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelListManager.h"
#include "platform/core/Log.h"

namespace {

class LevelReadAheadTest : public ::testing::Test {
protected:
    LevelReadAheadTest() { platform::Log::SetQuiet(true); }
    ~LevelReadAheadTest() override { platform::Log::SetQuiet(false); }

    void Load(int level, std::uint64_t seed = 1) {
        app::LevelRun::Setup setup;
        setup.scene = app::kGameScene;
        setup.level = level;
        setup.seed = seed;
        std::string error;
        ASSERT_TRUE(run.Load(setup, error)) << error;
    }
    bool Read(int level) const {
        return !run.flow()->levelListManager->LevelList.at(static_cast<std::size_t>(level)).LevelContent.asset()->readPending();
    }

    app::LevelRun run;
};

TEST_F(LevelReadAheadTest, TheMenuReadsTheLevelItsPlayButtonStartsAFrameAfterItShows) {
    Load(0);
    UIManager::SetLastReachedLevel(6);
    run.Frame();  // the menu opens
    ASSERT_TRUE(run.flow()->IsMenuActive());
    EXPECT_FALSE(Read(6)) << "not in the frame that builds the menu";
    run.Frame();
    EXPECT_TRUE(Read(6));
    EXPECT_FALSE(Read(5));
    EXPECT_FALSE(Read(7));
    for (int frame = 0; frame < 30; ++frame) run.Frame();
    run.flow()->OnPlay(6);
    run.Frame();
    EXPECT_NE(run.flow()->levelContent.get(), nullptr);
    EXPECT_EQ(UIManager::CurrentLevel, 6);
}

TEST_F(LevelReadAheadTest, ALevelStartedFirstCallsTheReadingOff) {
    Load(0);
    UIManager::SetLastReachedLevel(6);
    run.Frame();
    run.flow()->OnPlay(3);  // tapped in the menu's first frame
    for (int frame = 0; frame < 120; ++frame) run.Frame();
    EXPECT_TRUE(Read(3));
    EXPECT_FALSE(Read(6)) << "nothing read ahead in play";
}

TEST_F(LevelReadAheadTest, TheWinScreenReadsTheLevelItContinuesTo) {
    app::ReplayFile replay;
    std::string error;
    ASSERT_TRUE(replay.Read(std::string(CRASHROADS_SOURCE_DIR) + "/content/replays/Level02.txt", error)) << error;
    Load(2, replay.seed);
    UIManager::SetLastReachedLevel(2);
    app::TapScript taps;
    for (const auto& tap : replay.taps) taps.Add(tap);
    const app::LevelRun::Result result = run.Play(
        taps, 300, [&](double start) { taps.timeOffset = start; }, nullptr);
    ASSERT_TRUE(result.won) << app::LevelRun::Describe(result);
    EXPECT_FALSE(Read(3)) << "not while the level is still on screen";
    for (int frame = 0; frame < 6 * 60; ++frame) run.Frame();
    EXPECT_TRUE(Read(3));
    EXPECT_FALSE(Read(4));
}

}  // namespace
