#include <gtest/gtest.h>

#include "frontend/gl/SceneResolutionPolicy.h"

using frontend::SceneResolutionPolicy;

namespace {

constexpr double budget = 1.0 / 60.0;

/// Feeds `windows` whole windows of frames of `seconds`; returns how often the scale changed.
int Feed(SceneResolutionPolicy& policy, double seconds, int windows = 1) {
    int changes = 0;
    for (int i = 0; i < windows * SceneResolutionPolicy::window; ++i) changes += policy.Observe(seconds) ? 1 : 0;
    return changes;
}

SceneResolutionPolicy WithFloor(float floor) {
    SceneResolutionPolicy policy;
    policy.SetFloor(floor);
    return policy;
}

TEST(SceneResolutionPolicy, SlowFramesLowerTheScaleAtOnceByWhatThePixelsCostButNeverBelowTheFloor) {
    struct Case {
        double frame;
        float expected;
    };
    // Pixels cost as the scale squared: twice the budget asks for 1/sqrt(2), capped at a
    // quarter off per step; a frame within the hysteresis band moves nothing.
    for (const Case& c : {Case{budget * 2, 0.75f}, Case{budget * 1.44, 1 / 1.2f}, Case{budget * 1.15, 1.0f},
                          Case{budget * 10, 0.75f}}) {
        SCOPED_TRACE(c.frame);
        SceneResolutionPolicy policy = WithFloor(0.3f);
        Feed(policy, c.frame);
        EXPECT_NEAR(policy.scale(), c.expected, 1e-4);
    }
    SceneResolutionPolicy policy = WithFloor(0.3f);
    Feed(policy, budget * 10, 20);
    EXPECT_FLOAT_EQ(policy.scale(), 0.3f);
}

TEST(SceneResolutionPolicy, OneStallInAWindowMovesNothing) {
    SceneResolutionPolicy policy = WithFloor(0.3f);
    policy.Observe(0.5);
    policy.Observe(0.5);
    Feed(policy, budget);
    EXPECT_FLOAT_EQ(policy.scale(), 1.0f);
}

TEST(SceneResolutionPolicy, SpareTimeRaisesTheScaleOnlyAfterCalmWindowsAndAnOvershootWaitsLongerNextTime) {
    SceneResolutionPolicy policy = WithFloor(0.3f);
    Feed(policy, budget * 3, 4);
    const float low = policy.scale();
    ASSERT_LT(low, 0.5f);
    // Calm frames: three windows hold, the fourth raises one step.
    Feed(policy, budget, policy.wait() - 1);
    EXPECT_FLOAT_EQ(policy.scale(), low);
    Feed(policy, budget);
    EXPECT_NEAR(policy.scale(), low * 1.1f, 1e-5);
    // The rise made frames slow again: back down, and the next probe waits twice as long.
    const int wait = policy.wait();
    Feed(policy, budget * 1.5);
    EXPECT_LT(policy.scale(), low * 1.1f);
    EXPECT_EQ(policy.wait(), wait * 2);
    // A window in the band between the thresholds starts the calm count again.
    const float held = policy.scale();
    Feed(policy, budget, policy.wait() - 1);
    Feed(policy, budget * 1.15);
    Feed(policy, budget, policy.wait() - 1);
    EXPECT_FLOAT_EQ(policy.scale(), held);
    Feed(policy, budget);
    EXPECT_GT(policy.scale(), held);
    // Calm for long enough: back to full resolution, and no further.
    Feed(policy, budget, 400);
    EXPECT_FLOAT_EQ(policy.scale(), 1.0f);
}

TEST(SceneResolutionPolicy, TheReadableFloorKeepsThePlayAreaAtLeastAPhonesHeightInScenePixels) {
    EXPECT_FLOAT_EQ(SceneResolutionPolicy::ReadableFloor(2080), 640.0f / 2080.0f);
    EXPECT_FLOAT_EQ(SceneResolutionPolicy::ReadableFloor(640), 1.0f);
    EXPECT_FLOAT_EQ(SceneResolutionPolicy::ReadableFloor(300), 1.0f) << "a small window is drawn whole";
    // Nonsense times are not frames.
    SceneResolutionPolicy policy = WithFloor(0.3f);
    for (int i = 0; i < SceneResolutionPolicy::window; ++i) policy.Observe(-1.0);
    EXPECT_FLOAT_EQ(policy.scale(), 1.0f);
}

}  // namespace
