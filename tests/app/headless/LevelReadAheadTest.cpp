// The shipped game reads a level's file while a screen waits for the tap that starts
// it (the menu, the win screen, the lose screen), never in a frame of play.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dev/LevelRun.h"
#include "app/Options.h"
#include "dev/ReplayFile.h"
#include "dev/TapScript.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelListManager.h"
#include "game/road/RoadSurface.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/core/Scene.h"
#include "platform/render/Mesh.h"
#include "platform/spline/SplinePath.h"
#include "platform/core/Log.h"

namespace {

class LevelReadAheadTest : public ::testing::Test {
protected:
    LevelReadAheadTest() { platform::Log::SetQuiet(true); }
    ~LevelReadAheadTest() override { platform::Log::SetQuiet(false); }

    void Load(int level, std::uint64_t seed = 1) {
        dev::LevelRun::Setup setup;
        setup.scene = kGameScene;
        setup.level = level;
        setup.seed = seed;
        std::string error;
        ASSERT_TRUE(run.Load(setup, error)) << error;
    }
    bool Read(int level) const {
        return !run.flow()->levelListManager->LevelList.at(static_cast<std::size_t>(level)).LevelContent.asset()->readPending();
    }

    dev::LevelRun run;
};

TEST_F(LevelReadAheadTest, TheMenuReadsTheLevelItsPlayButtonStartsAPartAFrameFromTheFrameAfterItShows) {
    Load(0);
    UIManager::SetLastReachedLevel(6);
    run.Frame();  // the menu opens
    ASSERT_TRUE(run.flow()->IsMenuActive());
    EXPECT_FALSE(Read(6)) << "not in the frame that builds the menu";
    // Parsed, then its nodes built, then its fields read: a part a frame.
    for (int part = 0; part < 2; ++part) {
        run.Frame();
        EXPECT_FALSE(Read(6)) << "part " << part;
    }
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
    dev::ReplayFile replay;
    std::string error;
    ASSERT_TRUE(replay.Read(std::string(CRASHROADS_SOURCE_DIR) + "/content/replays/Level02.txt", error)) << error;
    Load(2, replay.seed);
    UIManager::SetLastReachedLevel(2);
    dev::TapScript taps;
    for (const auto& tap : replay.taps) taps.Add(tap);
    const dev::LevelRun::Result result = run.Play(
        taps, 300, [&](double start) { taps.timeOffset = start; }, nullptr);
    ASSERT_TRUE(result.won) << dev::LevelRun::Describe(result);
    EXPECT_FALSE(Read(3)) << "not while the level is still on screen";
    for (int frame = 0; frame < 6 * 60; ++frame) run.Frame();
    EXPECT_TRUE(Read(3));
    EXPECT_FALSE(Read(4));
}

/// Where every car is after `seconds` of LEVEL `level` left alone, and the road surface,
/// with the level started at once (nothing read ahead) or after half a second of menu.
struct Outcome {
    std::vector<glm::vec3> cars;
    std::vector<glm::vec3> road;
    std::vector<double> lengths;
    bool roadFromTemplate = false;  // the copy took the template's surface
};

Outcome PlayUntouched(int level, bool readAhead) {
    dev::LevelRun run;
    dev::LevelRun::Setup setup;
    setup.scene = kGameScene;
    setup.level = level;
    std::string error;
    EXPECT_TRUE(run.Load(setup, error)) << error;
    UIManager::SetLastReachedLevel(level);
    run.Frame();
    for (int frame = 0; readAhead && frame < 30; ++frame) run.Frame();
    run.flow()->OnPlay(level);
    for (int frame = 0; frame < 20 * 60; ++frame) run.Frame();
    Outcome out;
    for (const CarWithAI* car : run.scene().FindObjectsOfType<CarWithAI>()) out.cars.push_back(car->node().position());
    const LevelContent* templ =
        run.flow()->levelListManager->LevelList.at(static_cast<std::size_t>(level)).LevelContent.get();
    const RoadSurface* prepared = templ ? templ->node().GetComponentInChildren<RoadSurface>(true) : nullptr;
    for (const RoadSurface* surface : run.scene().FindObjectsOfType<RoadSurface>())
        if (surface->mesh()) {
            out.road = surface->mesh()->vertices;
            out.roadFromTemplate = prepared && prepared->mesh() == surface->mesh();
        }
    for (const platform::SplinePath* path : run.scene().FindObjectsOfType<platform::SplinePath>())
        out.lengths.push_back(path->length());
    return out;
}

TEST_F(LevelReadAheadTest, ALevelPreparedAheadPlaysAsOneBuiltAtItsStart) {
    // LEVEL 80 has the train, lights and crossings; LEVEL 100 is the busiest.
    for (int level : {79, 99}) {
        SCOPED_TRACE("LEVEL " + std::to_string(level + 1));
        const Outcome atOnce = PlayUntouched(level, false);
        const Outcome ahead = PlayUntouched(level, true);
        ASSERT_FALSE(atOnce.cars.empty());
        ASSERT_FALSE(atOnce.road.empty());
        EXPECT_FALSE(atOnce.roadFromTemplate);
        EXPECT_TRUE(ahead.roadFromTemplate);
        EXPECT_EQ(ahead.cars, atOnce.cars);
        EXPECT_EQ(ahead.road, atOnce.road);
        EXPECT_EQ(ahead.lengths, atOnce.lengths);
    }
}

}  // namespace
