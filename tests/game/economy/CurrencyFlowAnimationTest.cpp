/*
 * Drives the currency icon animation frame by frame and checks when icons appear, move and vanish.
 * Each icon pops up for 0.2 s, holds, flies for 0.3 s and shrinks for 0.2 s, with the starts
 * spread over the given duration. The tests start a flow, collect the icon pointers while the
 * icons exist, then step to moments just before or after a phase boundary. A callback records the
 * finish on unscaled time, so the timing can be checked with game time stopped.
 */
#include <gtest/gtest.h>

#include <optional>

#include "CurrencyFixture.h"
#include "game/GameTypes.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Time.h"
#include "support/VectorExpect.h"

using namespace platform;

namespace {

class CurrencyFlowAnimationTest : public testing_support::CurrencyFixture {
protected:
    /// Starts a flow from (100, 200) to (900, 1700) and records the real time of its callback.
    RoutineHandle Fly(int count, float duration, float radius = 0) {
        // The start is noted before the call because with zero icons the callback runs inside it.
        started = Time::unscaledTimeAsDouble();
        return controller->FlowAnimation({100, 200}, {900, 1700}, coin, count, radius, duration,
                                         [this] { finishedAt = Time::unscaledTimeAsDouble() - started; });
    }
    double started = 0;
    // Empty means the callback has not run, which a plain zero could not tell apart from finishing
    // at once.
    std::optional<double> finishedAt;
};

TEST_F(CurrencyFlowAnimationTest, TheLastIconsArrivalEndsTheAnimationOnRealTime) {
    struct Case {
        int count;
        float duration;
        float timeScale;
        double end;  // last start (count - 1) × step, plus 0.7 s, plus delay × count
    };
    // Twenty icons over 0.5 s start 0.025 s apart, so the last starts at 19 × 0.025 = 0.475 s;
    // adding 0.7 s and a hold of 20 × 0.025 = 0.5 s gives 1.675 s. The table fits a delay equal to
    // the start step but at most 0.05 s: a single icon ends at 0.7 + 0.05 = 0.75 s.
    const Case cases[] = {
        {1, 0.5f, 1, 0.75},   {1, 0.5f, 0, 0.75},      {20, 0.5f, 1, 1.675}, {20, 0.5f, 0, 1.675},
        {100, 1, 0, 2.69},    {10, 10, 0, 9.0 + 1.2},
    };
    const float frame = 1.0f / 120.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " icons over " << c.duration << " s at scale " << c.timeScale);
        Time::setTimeScale(c.timeScale);
        // Without the reset, the finish of the previous case would already satisfy the check.
        finishedAt.reset();
        Fly(c.count, c.duration);
        StepSeconds(c.end - 0.02, frame);
        EXPECT_FALSE(finishedAt.has_value());
        // Icons that have finished early stay in the container until the last one is done, so the
        // full count is still there just before the end.
        EXPECT_EQ(Icons().size(), static_cast<std::size_t>(c.count));
        StepSeconds(0.02 + 2 * frame, frame);
        ASSERT_TRUE(finishedAt.has_value());
        // The callback can only run on a frame, so the finish may lag the exact time; 1.5 frames
        // is 0.0125 s.
        EXPECT_NEAR(*finishedAt, c.end, 1.5 * frame);
        EXPECT_TRUE(Icons().empty()) << "every icon is destroyed at the end";
    }
}

TEST_F(CurrencyFlowAnimationTest, EachIconPopsHoldsFliesAndShrinks) {
    // 10 icons over 10 s: one a second, each holding delay × n = 0.5 s after popping up.
    Time::setTimeScale(0);
    Fly(10, 10);
    const auto flying = Icons();
    ASSERT_EQ(flying.size(), 10u);
    // The first icon pops until 0.2 s, holds until 0.7 s, arrives at 1.0 s and is gone small at
    // 1.2 s. The third runs the same course 2 s later. The steps below land between these marks.
    Node& first = flying[0]->node();
    Node& third = flying[2]->node();
    const glm::vec3 home = first.position();
    EXPECT_FLOAT_EQ(first.localScale().x, 0);

    StepSeconds(0.21);
    EXPECT_NEAR(first.localScale().x, 1, 1e-4);
    StepSeconds(0.45);  // 0.66 s: still holding at its start
    testing_support::ExpectVecNear(first.position(), home, 1e-3f);
    StepSeconds(0.36);  // 1.02 s: arrived, shrinking
    testing_support::ExpectVecNear(first.position(), {900, 1700, 0}, 1e-3f);
    EXPECT_GT(first.localScale().x, 0);
    EXPECT_FLOAT_EQ(third.localScale().x, 0) << "the third icon waits for 2 s";
    StepSeconds(0.2);  // 1.22 s: gone small and put back at its start
    EXPECT_FLOAT_EQ(first.localScale().x, 0);
    testing_support::ExpectVecNear(first.position(), home, 1e-3f);
    StepSeconds(1.0);  // 2.22 s
    EXPECT_GT(third.localScale().x, 0);
}

TEST_F(CurrencyFlowAnimationTest, ManyIconsInOneFrameAllStartOnTime) {
    // 100 icons over 1 s start 0.01 s apart, faster than the frames come: by 0.5 s
    // half of them are up, and each holds 1 s after popping up.
    Fly(100, 1);
    const auto flying = Icons();
    StepSeconds(0.5);
    int popped = 0;
    for (Image* icon : flying) popped += icon->node().localScale().x > 0 ? 1 : 0;
    // One icon starts each 0.01 s, so the tolerance of 2 icons allows 0.02 s of frame rounding.
    EXPECT_NEAR(popped, 50, 2);
    StepSeconds(0.65);  // 1.15 s: the first icon, up since 0.2 s, is still holding
    testing_support::ExpectVecNear(flying[0]->node().position(), {100, 200, 0}, 1e-3f);
}

TEST_F(CurrencyFlowAnimationTest, IconsScatterInsideTheRadiusAroundTheStart) {
    // CreateImages is called without a flow, so the icons stay as made: at scale 0 and at their
    // scattered places.
    const auto scattered = controller->CreateImages({500, 500}, coin, 30, 100);
    ASSERT_EQ(scattered.size(), 30u);
    for (const auto& icon : scattered) {
        const glm::vec3 p = icon->node().position();
        // The small excess over 100 absorbs float rounding for an icon right at the rim.
        EXPECT_LE(glm::distance(glm::vec2(p.x, p.y), glm::vec2(500, 500)), 100.001f);
        EXPECT_FLOAT_EQ(p.z, 0);
        EXPECT_EQ(icon->node().localScale(), glm::vec3(0));
        EXPECT_EQ(icon->sprite.get(), coin.get());
        EXPECT_EQ(icon->node().parent(), icons);
    }
    EXPECT_EQ(iconTemplate->node().localScale(), glm::vec3(1)) << "the template is left alone";
}

TEST_F(CurrencyFlowAnimationTest, IconsAreWholeCopiesOfTheTemplateWithItsChildrenEvenWhenItIsOff) {
    RegisterGameTypes(TypeRegistry::Global());
    Node& shine = Widget(iconTemplate->node(), "Shine", {10, 10}, {20, 20}).node();
    shine.AddComponent<Image>().color = Color(1, 1, 0, 0.5f);
    iconTemplate->color = Color(1, 0.8f, 0, 1);
    // The copies must come out active although their source is off, otherwise nothing would be
    // seen flying.
    iconTemplate->node().SetActive(false);
    const auto made = controller->CreateImages({500, 500}, coin, 3, 0);
    ASSERT_EQ(made.size(), 3u);
    for (const auto& icon : made) {
        ASSERT_TRUE(icon);
        EXPECT_NE(&icon->node(), &iconTemplate->node());
        EXPECT_TRUE(icon->node().activeInHierarchy());
        EXPECT_EQ(icon->color, Color(1, 0.8f, 0, 1));
        ASSERT_EQ(icon->node().childCount(), 1u);
        const Image* copied = icon->node().GetChild(0)->GetComponent<Image>();
        ASSERT_TRUE(copied);
        EXPECT_EQ(copied->node().name, "Shine");
        EXPECT_EQ(copied->color, Color(1, 1, 0, 0.5f));
    }
    EXPECT_EQ(iconTemplate->node().childCount(), 1u) << "the template is left alone";
}

TEST_F(CurrencyFlowAnimationTest, NoIconsFinishAtOnce) {
    const RoutineHandle handle = Fly(0, 0.5f);
    // No frame is stepped between the call and this check, so the callback must have run
    // synchronously.
    ASSERT_TRUE(finishedAt.has_value());
    EXPECT_EQ(*finishedAt, 0);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(CurrencyFlowAnimationTest, TheCounterOfTheSceneIsTheDefaultDestination) {
    gold->currencyImage = coin;
    controller->FlowAnimation(*gold, {100, 200}, 1, 0, 0.5f, nullptr);
    // The icon is fetched now because it is destroyed when the flow ends.
    Image* icon = Icons().at(0);
    // Pop, hold of 0.05 s × 1 icon and flight add up to 0.55 s. The extra 0.02 s lands in the
    // shrink phase, when the icon is at its destination and still exists.
    StepSeconds(0.2 + 0.05 + 0.3 + 0.02);
    const glm::vec3 at = icon->node().position();
    testing_support::ExpectVecNear(at, {counterIcon.x, counterIcon.y, 0}, 1e-3f);
    StepSeconds(0.5);
    EXPECT_TRUE(Icons().empty()) << "an absent callback is fine";
}

TEST_F(CurrencyFlowAnimationTest, ASecondControllerRemovesItselfAndLeavesItsNode) {
    Node& other = CreateNode("Other", canvasNode);
    other.AddComponent<UICurrencyAnimationController>();
    Step();
    // The controller that was there first stays the instance; the newcomer loses only its
    // component, as the checks below confirm.
    EXPECT_EQ(UICurrencyAnimationController::Instance(), controller);
    EXPECT_EQ(other.GetComponent<UICurrencyAnimationController>(), nullptr);
    EXPECT_FALSE(other.isDestroyed());
    EXPECT_EQ(other.parent(), canvasNode);
}

}  // namespace
