// The crash effects never move a headless game: a chain of crashes asks for slow motion
// and shakes the picture, and the level plays to the frame its replay recorded, with
// reduced motion or without.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "dev/LevelRun.h"
#include "app/Options.h"
#include "dev/ReplayFile.h"
#include "dev/TapScript.h"
#include "game/flow/SettingsPanel.h"
#include "platform/core/Log.h"
#include "platform/core/PresentationPace.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShake.h"

namespace {

TEST(CrashEffectsHeadless, AChainOfCrashesAsksForSlowMotionAndThePlayStaysAsRecorded) {
    platform::Log::SetQuiet(true);
    // LEVEL 6: one tap, four crashes in a chain.
    dev::ReplayFile replay;
    std::string error;
    ASSERT_TRUE(replay.Read(std::string(CRASHROADS_SOURCE_DIR) + "/content/replays/Level05.txt", error)) << error;
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "reduced motion" : "motion as it comes");
        dev::LevelRun run;
        dev::LevelRun::Setup setup;
        setup.scene = kGameScene;
        setup.level = replay.level;
        setup.seed = replay.seed;
        ASSERT_TRUE(run.Load(setup, error)) << error;
        platform::Screen::SetSize(replay.width, replay.height);
        SettingsPanel::SetReduceMotion(reduceMotion);
        dev::TapScript taps;
        for (const auto& tap : replay.taps) taps.Add(tap);
        bool slowed = false, shaken = false;
        const dev::LevelRun::Result result = run.Play(
            taps, 30, [&](double start) { taps.timeOffset = start; },
            [&](double) {
                slowed = slowed || platform::PresentationPace::slowed();
                const platform::Camera* camera = platform::Camera::main();
                shaken = shaken || (camera && camera->drawTilt != glm::vec3(0));
                return true;
            });
        EXPECT_EQ(slowed, !reduceMotion);
        EXPECT_EQ(shaken, !reduceMotion);
        EXPECT_TRUE(result.ended);
        EXPECT_EQ(result.won, replay.expectWin);
        EXPECT_EQ(result.movesUsed, replay.expectMoves);
        EXPECT_EQ(result.crashes, replay.expectCrashes);
        EXPECT_NEAR(result.time, replay.expectTime, 0.5 * setup.frameTime + 0.001);
    }
    platform::Log::SetQuiet(false);
}

}  // namespace
