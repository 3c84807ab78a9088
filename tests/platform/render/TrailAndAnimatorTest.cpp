/*
 * Checks trails and animation playback by stepping a set number of frames and comparing with
 * values worked out at 60 frames per second. The trail tests look at the points a moving or
 * standing node leaves. The animator test takes one component through a sequence, so each stage
 * starts from the state and time the last one left.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/render/TrailEmitter.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

// Moves its node 1 unit along x per frame, as a braking car would slide.
struct Mover : Component {
    void Update() override { node().Translate({1, 0, 0}); }
};

using TrailTest = testing_support::SceneFixture;

TEST_F(TrailTest, PointsAreLeftOnlyWhileEmittingAndFadeAfterTheirTime) {
    Node& wheel = CreateNode("wheel");
    wheel.AddComponent<Mover>();
    auto& trail = wheel.AddComponent<TrailEmitter>();
    trail.emitting = false;
    trail.time = 0.5f;

    Step(5);
    EXPECT_TRUE(trail.points().empty());

    trail.emitting = true;
    Step(10);
    // The node stood at x = 5 when emitting began, so the ten points lie at x = 6 to 15.
    ASSERT_EQ(trail.points().size(), 10u);
    EXPECT_EQ(trail.points().back().position, wheel.position()) << "taken after the frame's movement";
    EXPECT_EQ(trail.points().front().position.x, 6.0f) << "the first point is the first emitting frame's";

    trail.emitting = false;
    Step(1);
    EXPECT_EQ(trail.points().size(), 10u) << "stopping leaves the ribbon in place";
    EXPECT_EQ(trail.points().back().position.x, 15.0f) << "no point while not emitting";
    // The newest point is already 1 frame old; 30 more make 31, just over 0.5 s.
    Step(30);  // half a second later every point has gone
    EXPECT_TRUE(trail.points().empty());
}

TEST_F(TrailTest, AStandingEmitterLeavesOnePointAndAgeDrivesWidth) {
    Node& n = CreateNode("skid");
    auto& trail = n.AddComponent<TrailEmitter>();
    trail.time = 1.0f;
    trail.startWidth = 0.4f;
    trail.endWidth = 0.0f;
    Step(10);
    ASSERT_EQ(trail.points().size(), 1u) << "no new point until it moves minVertexDistance";
    // Laid in the first of ten frames, the point is 9 frames or 0.15 s old, giving a width of 0.4
    // * 0.85 = 0.34.
    const float age = trail.AgeOf(trail.points()[0]);
    EXPECT_NEAR(age, 9.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(trail.WidthAt(trail.points()[0]), 0.4f * (1 - age), 1e-5f);
}

using AnimatorTest = testing_support::SceneFixture;

TEST_F(AnimatorTest, PlaysStatesAtItsSpeedAndOnlyWhileEnabled) {
    Node& hand = CreateNode("hand");
    auto& anim = hand.AddComponent<Animator>();
    anim.states = {{"Idle", 1.0f, true, nullptr}, {"Eight", 2.0f, true, nullptr}, {"Once", 0.5f, false, nullptr}};
    Step();
    EXPECT_EQ(anim.currentState(), "Idle") << "the first state is the default";

    anim.Play("Eight");
    anim.speed = 2.0f;
    Step(30);
    EXPECT_NEAR(anim.stateTime(), 1.0f, 1e-4f);
    EXPECT_NEAR(anim.normalizedTime(), 0.5f, 1e-4f);
    // 45 frames at speed 2 add 1.5 s to the 1 s played; 2.5 s wraps to 0.5 s of 2, or 0.25.
    Step(45);
    EXPECT_NEAR(anim.normalizedTime(), 0.25f, 1e-3f) << "looping states wrap";

    anim.setEnabled(false);
    Step(30);
    EXPECT_NEAR(anim.normalizedTime(), 0.25f, 1e-3f);

    anim.setEnabled(true);
    anim.Play("Once", 0.5f);
    Step(60);
    EXPECT_EQ(anim.normalizedTime(), 1.0f) << "others hold at their end";

    anim.Play("Missing");
    EXPECT_EQ(anim.currentState(), "Once");
    EXPECT_TRUE(log.Contains("no state called 'Missing'"));
}

}  // namespace
