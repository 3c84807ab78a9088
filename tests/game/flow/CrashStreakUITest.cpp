/*
 * Checks the crash streak's count, its banner text and the banner's scale and colour over time.
 * Crashes are reported straight to the streak component from the flow fixture, and stepping the
 * clock then moves the animation on.
 */
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "support/FlowFixture.h"

namespace {

class CrashStreakUITest : public testing_support::FlowFixture {
protected:
    // ResetCrash(false) drops the streak only if the previous tap is too old: after 4 s the count
    // goes on to X2, after 6 s it starts again at X1.
    void TapAndCrash() {
        streak->ResetCrash(false);
        streak->AddCrash();
    }
    platform::Text& banner() { return *streak->streaktext; }
};

TEST_F(CrashStreakUITest, ATapWithinFiveSecondsKeepsTheStreakAndOneAfterSixBreaksIt) {
    Play(0);
    TapAndCrash();
    EXPECT_EQ(banner().text, "CRASH STREAK X1");
    StepSeconds(4);
    TapAndCrash();
    EXPECT_EQ(banner().text, "CRASH STREAK X2");
    StepSeconds(6);
    TapAndCrash();
    EXPECT_EQ(banner().text, "CRASH STREAK X1");
    EXPECT_EQ(flow->CrashCount, 3) << "crashes after the win still count";
}

TEST_F(CrashStreakUITest, TheBannerPopsInHoldsAndFadesInRealTime) {
    Play(0);
    // With game time stopped, only an animation on real time can move.
    platform::Time::setTimeScale(0);
    streak->AddCrash();
    EXPECT_FLOAT_EQ(banner().node().localScale().x, 1.2f);
    EXPECT_EQ(banner().color, platform::Color::clear());
    StepSeconds(0.35);
    EXPECT_FLOAT_EQ(banner().node().localScale().x, 1.0f);
    EXPECT_EQ(banner().color, streak->finalColor);
    StepSeconds(0.9);
    EXPECT_EQ(banner().color, streak->finalColor) << "holding";
    StepSeconds(0.4);
    EXPECT_EQ(banner().color.a, 0.0f);
}

TEST_F(CrashStreakUITest, ASecondCrashRestartsTheBannerWithTheNewNumber) {
    Play(0);
    streak->AddCrash();
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(banner().node().localScale().x, 1.0f);
    streak->AddCrash();
    EXPECT_EQ(banner().text, "CRASH STREAK X2");
    EXPECT_FLOAT_EQ(banner().node().localScale().x, 1.2f);
    Step();
    EXPECT_GT(banner().node().localScale().x, 1.0f);
    EXPECT_LT(banner().color.a, 0.5f);
    // 0.5 + 1.2 = 1.7 s after the first crash, when an unrestarted banner would have faded; it is
    // clear by 1.65 s above.
    StepSeconds(1.2);
    EXPECT_EQ(banner().color, streak->finalColor) << "the hold counts from the second crash";
}

TEST_F(CrashStreakUITest, ALevelStartResetsTheStreak) {
    Play(0);
    TapAndCrash();
    flow->OnPlay(1);
    EXPECT_EQ(streak->currentCount, 0);
    TapAndCrash();
    EXPECT_EQ(banner().text, "CRASH STREAK X1");
}

}  // namespace
