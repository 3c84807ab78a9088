/*
 * Checks that clocks, random draws and static resets behave predictably. The time tests step
 * frames of 1/60 s and compare fixed steps, game time and real time under different scales. The
 * random tests seed the generator first, so each run draws the same numbers.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "support/SceneFixture.h"

using namespace platform;

namespace {

using TimeTest = testing_support::SceneFixture;

struct FixedCounter : Component {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};

TEST_F(TimeTest, FixedStepsFollowGameTime) {
    auto& counter = CreateNode().AddComponent<FixedCounter>();
    Step();  // Start runs in the first frame's update phase, after its fixed steps
    // Drops whatever the first frame counted, so the next 60 frames are measured alone.
    counter.fixed = 0;
    Step(60);
    EXPECT_EQ(counter.fixed, 50) << "one second is fifty steps of 0.02 s";
    Time::setTimeScale(0);
    Step(60);
    EXPECT_EQ(counter.fixed, 50) << "no steps while the game is frozen";
    // The frames so far are 1 + 60 + 60 = 121, and the frozen ones count in real time.
    EXPECT_NEAR(Time::unscaledTime(), 121.0 / 60.0, 1e-4);
    Time::setTimeScale(2);
    // Half a real second at double speed is one game second, so another 50 steps are added.
    Step(30);
    EXPECT_EQ(counter.fixed, 100);
}

TEST_F(TimeTest, GameTimeFollowsTheScaleAndRealTimeDoesNot) {
    Time::setTimeScale(0.5f);
    Step(60);
    EXPECT_NEAR(Time::time(), 0.5, 1e-4);
    EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-4);
    EXPECT_NEAR(Time::deltaTime(), 0.5 / 60, 1e-6);
    EXPECT_EQ(Time::frameCount(), 60);
}

TEST(RandomTest, TheSameSeedGivesTheSameDraws) {
    auto draw = [](std::uint64_t seed) {
        Random::InitState(seed);
        std::vector<double> out;
        // Mixes the kinds of draw, so one that took its numbers from outside the seeded state
        // would break the equality.
        for (int i = 0; i < 50; ++i) {
            out.push_back(Random::Range(-3.0f, 7.0f));
            out.push_back(Random::Range(0, 10));
            out.push_back(Random::value());
            auto p = Random::insideUnitCircle();
            out.push_back(p.x);
            out.push_back(p.y);
            out.push_back(static_cast<double>(Random::NewGuid().low));
        }
        return out;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

TEST(RandomTest, RangesKeepToTheirEnds) {
    Random::InitState(7);
    std::set<int> ints;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        ints.insert(v);
        const float f = Random::Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
        const auto p = Random::insideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
    }
    // Whole-number ranges leave out the upper end, while float ranges may reach it.
    EXPECT_EQ(ints, (std::set<int>{2, 3, 4}));
    // An empty range gives its lower end, and a reversed one its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(3.0f, 1.0f), 3.0f);
    EXPECT_NE(Random::NewGuid(), Random::NewGuid());
}

TEST(StaticsTest, ResetAllRunsEveryRegisteredReset) {
    static int counter = 5;
    // Both are static: the lambda can then use counter without capturing it, and neither dies when
    // the test returns while still registered.
    static StaticReset reset([] { counter = 0; });
    Statics::ResetAll();
    EXPECT_EQ(counter, 0);
}

}  // namespace
