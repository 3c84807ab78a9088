/*
 * Checks how wall time is turned into game time while a slow motion runs, and which request wins
 * when two overlap. SlowMotion sets a factor and a length in wall seconds, and each Stretch call
 * moves that clock on. The pace is static state, so the fixture resets it before and after each
 * test.
 */
#include <gtest/gtest.h>

#include "platform/core/PresentationPace.h"
#include "platform/core/Statics.h"

using platform::PresentationPace;

namespace {

class PresentationPaceTest : public ::testing::Test {
protected:
    PresentationPaceTest() { platform::Statics::ResetAll(); }
    ~PresentationPaceTest() override { platform::Statics::ResetAll(); }
};

TEST_F(PresentationPaceTest, ASlowMotionRunsLessGameForTheWallTimeAndComesBackToFullPace) {
    EXPECT_DOUBLE_EQ(PresentationPace::Stretch(0.1), 0.1) << "full pace: wall time is game time";
    PresentationPace::SlowMotion(0.25f, 0.6f);
    EXPECT_TRUE(PresentationPace::slowed());
    EXPECT_DOUBLE_EQ(PresentationPace::Stretch(0.1), 0.025) << "held for its first two thirds";
    double game = 0.025;
    // With the first 0.1 these frames make 0.7 wall seconds, past the 0.6 asked for.
    for (int frame = 0; frame < 60; ++frame) game += PresentationPace::Stretch(0.01);
    EXPECT_FALSE(PresentationPace::slowed()) << "over after its wall seconds";
    // Held at 0.25 throughout, 0.6 seconds would give 0.15; easing back to full pace has to give
    // more.
    EXPECT_GT(game, 0.25 * 0.6);
    EXPECT_LT(game, 0.6) << "the game ran less than the wall clock";
    EXPECT_FLOAT_EQ(PresentationPace::factor(), 1);
    EXPECT_DOUBLE_EQ(PresentationPace::Stretch(0.1), 0.1);
}

TEST_F(PresentationPaceTest, AMilderOrShorterSlowMotionKeepsTheOneRunning) {
    PresentationPace::SlowMotion(0.3f, 1.0f);
    PresentationPace::SlowMotion(0.8f, 0.2f);
    EXPECT_FLOAT_EQ(PresentationPace::factor(), 0.3f);
    PresentationPace::SlowMotion(1.0f, 5.0f);
    // At 0.9 of 1 second the hold is over and the easing has begun.
    PresentationPace::Stretch(0.9);
    EXPECT_TRUE(PresentationPace::slowed());
    EXPECT_GT(PresentationPace::factor(), 0.3f) << "a factor of 1 asks for nothing: the first one eases out";
    EXPECT_LT(PresentationPace::factor(), 1.0f);
}

}  // namespace
