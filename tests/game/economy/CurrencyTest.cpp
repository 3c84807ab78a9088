/*
 * Checks how changes to a currency reach the store, the on-screen counter and subscribers. The
 * stored amount changes at once in both plain and animated additions, while the notification that
 * refreshes the counter can wait for the icons to land. The tests therefore compare the amount,
 * the shown text and a notification count at separate moments. The fixture constructor takes one
 * step first so that the counter is running before a test changes anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include <glm/geometric.hpp>

#include "CurrencyFixture.h"
#include "support/VectorExpect.h"

using namespace platform;

namespace {

class CurrencyTest : public testing_support::CurrencyFixture {
protected:
    CurrencyTest() {
        gold->OnChange.Add([this] { ++notifications; });
        Step();  // the counter starts
    }
    // Counts OnChange calls, independently of what the counter shows.
    int notifications = 0;
};

TEST_F(CurrencyTest, AFreshInstallShowsTheInitialAmount) {
    EXPECT_EQ(Shown(), "50");
    EXPECT_EQ(gold->Amount(), 50);
    // Showing the initial 50 must not save it: the store stays empty until something is written.
    EXPECT_TRUE(store->entries().empty());
    EXPECT_EQ(counter->currencyIcon->sprite.get(), coin.get());
}

// The saved amount is outside input: a store edited to the limit must not overflow.
TEST_F(CurrencyTest, AdditionsHoldAtTheIntLimits) {
    const int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
    // The text is written straight into the store under the currency key plus ".Amount", bypassing
    // the currency object, which must pick it up on its next read.
    store->SetString("gold.Amount", std::to_string(top));
    gold->AddCurrency(100);
    EXPECT_EQ(gold->Amount(), top);
    gold->AddCurrency(100, glm::vec2(540, 960), 20, 100, 0.5f);
    EXPECT_EQ(gold->Amount(), top);
    store->SetString("gold.Amount", std::to_string(bottom + 5));
    // Five above the minimum minus 30 would pass below the range, so the result is held at the
    // minimum.
    gold->AddCurrency(-30);
    EXPECT_EQ(gold->Amount(), bottom);
    // Minimum plus maximum is exactly -1, which fits, so no limit applies here.
    gold->AddCurrency(top);
    EXPECT_EQ(gold->Amount(), -1);
}

TEST_F(CurrencyTest, PlainAdditionsWriteTheStoreAndNotifyAtOnce) {
    gold->AddCurrency(-30);
    EXPECT_EQ(store->entries().at("gold.Amount"), "20");
    EXPECT_EQ(Shown(), "20");
    gold->AddCurrency(-40);  // no clamping
    EXPECT_EQ(Shown(), "-20");
    // The balance is -20, so even a price of 0 is too much. Further down, a balance of 5 covers a
    // price of 5: the comparison includes equality.
    EXPECT_FALSE(gold->IsEnough(0));
    gold->AddCurrency(25);
    EXPECT_EQ(Shown(), "5");
    EXPECT_EQ(notifications, 3);
    EXPECT_TRUE(gold->IsEnough(5));
    EXPECT_FALSE(gold->IsEnough(6));

    gold->SetAmount(1234567);  // writing the amount tells nobody
    EXPECT_EQ(Shown(), "5");
    EXPECT_EQ(gold->Amount(), 1234567);
}

TEST_F(CurrencyTest, TheWinRewardShowsOnTheCounterWhenTheLastCoinArrives) {
    gold->AddCurrency(100, glm::vec2(540, 960), 20, 100, 0.5f);
    EXPECT_EQ(gold->Amount(), 150) << "the store holds the new amount at once";
    EXPECT_EQ(Shown(), "50");
    EXPECT_TRUE(gold->flowAnim.has_value());
    EXPECT_EQ(Icons().size(), 20u);

    // With 20 icons over 0.5 s the last one lands at 1.675 s, between this check at 1.6 s and the
    // next at 1.7 s.
    StepSeconds(1.6);
    EXPECT_EQ(Shown(), "50");
    StepSeconds(0.1);
    EXPECT_EQ(Shown(), "150");
    EXPECT_EQ(notifications, 1);
    EXPECT_FALSE(gold->flowAnim.has_value());
    EXPECT_TRUE(Icons().empty());
}

TEST_F(CurrencyTest, AnAdditionWhileAnAnimationIsPendingWaitsForIt) {
    gold->AddCurrency(100, glm::vec2(540, 960), 4, 0, 0.5f);
    // The 5 is stored at once, but its notification is folded into the one at the end of the
    // pending animation, so the counter jumps from 50 to 155 in a single update.
    gold->AddCurrency(5);
    EXPECT_EQ(Shown(), "50");
    EXPECT_EQ(notifications, 0);
    StepSeconds(2);
    EXPECT_EQ(Shown(), "155");
    EXPECT_EQ(notifications, 1);
}

TEST_F(CurrencyTest, ANegativeAnimatedAdditionNotifiesAtOnceAndAgainAtTheEnd) {
    gold->AddCurrency(-20, glm::vec2(540, 960), 3, 0, 0.5f);
    EXPECT_EQ(Shown(), "30");
    EXPECT_EQ(notifications, 1);
    StepSeconds(2);
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(Shown(), "30");
}

TEST_F(CurrencyTest, WithoutAControllerAnAnimatedAdditionIsAPlainOne) {
    // Destroyed immediately, so the very next addition already finds no controller.
    DestroyImmediate(controller);
    gold->AddCurrency(100, glm::vec2(540, 960), 20, 100, 0.5f);
    EXPECT_EQ(Shown(), "150");
    EXPECT_FALSE(gold->flowAnim.has_value());
    gold->AddCurrency(1);
    EXPECT_EQ(Shown(), "151");
}

TEST_F(CurrencyTest, AnAnimationOfNoIconsNotifiesAtOnceAndLeavesNothingPending) {
    gold->AddCurrency(100, glm::vec2(540, 960), 0, 100, 0.5f);
    EXPECT_EQ(Shown(), "150");
    EXPECT_FALSE(gold->flowAnim.has_value());
    gold->AddCurrency(0, glm::vec2(540, 960), true, 0, 0.5f);  // sqrt(0): no icons either
    // A plain addition probes for leftovers: were an animation still marked as pending, this one
    // would wait and the counter would stay at 151 - 1 = 150.
    gold->AddCurrency(1);
    EXPECT_EQ(Shown(), "151");
    EXPECT_TRUE(Icons().empty());
}

TEST_F(CurrencyTest, TheIconCountAndRadiusRulesOfTheValueFamily) {
    struct Case {
        int value;
        bool useValueAsCount;
        int icons;
    };
    // The count is the square root of the absolute value, rounded down: 50 gives 7 (7.07), 99
    // gives 9 (9.95) and -16 gives 4. With the flag off, the value 100 gives a single icon.
    const Case cases[] = {{100, true, 10}, {50, true, 7}, {3, true, 1}, {-16, true, 4},
                          {99, true, 9},   {0, true, 0},  {100, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(CurrencyData::IconCount(c.value, c.useValueAsCount), c.icons);
    }
    EXPECT_EQ(CurrencyData::IconRadius(0), 50);
    EXPECT_EQ(CurrencyData::IconRadius(12), 12);

    // Through the overload: 16 gives 4 icons, scattered within the radius of 50.
    const glm::vec2 start{300, 400};
    gold->AddCurrency(16, start, true, 0, 0.5f);
    const auto scattered = Icons();
    ASSERT_EQ(scattered.size(), 4u);
    float furthest = 0;
    for (Image* icon : scattered) {
        const glm::vec3 p = icon->node().position();
        furthest = std::max(furthest, glm::distance(glm::vec2(p.x, p.y), start));
    }
    EXPECT_LE(furthest, 50.001f);
    EXPECT_GT(furthest, 12.0f) << "a radius of 0 became 50";
}

TEST_F(CurrencyTest, ARadiusOfZeroInTheCountFamilyStartsEveryIconAtTheStartPoint) {
    // Here the radius is taken literally, unlike in the overload that derives the count from the
    // value, where 0 turns into 50.
    gold->AddCurrency(10, glm::vec2(300, 400), 5, 0, 0.5f);
    ASSERT_EQ(Icons().size(), 5u);
    for (Image* icon : Icons()) testing_support::ExpectVecNear(icon->node().position(), {300, 400, 0}, 1e-3f);
}

TEST_F(CurrencyTest, AnExplicitEndPointIsFlownToInPlaceOfTheCounter) {
    gold->AddCurrency(4, glm::vec2(100, 100), glm::vec2(700, 300), true, 0, 0.5f);
    ASSERT_EQ(Icons().size(), 2u);
    Image* first = Icons()[0];
    // The value 4 gives 2 icons, started 0.25 s apart with a delay of 0.05 s, so the hold is 0.05
    // × 2 = 0.1 s and the first arrives at 0.6 s.
    StepSeconds(0.2 + 0.1 + 0.3 + 0.02);  // popped, held delay × n, flown
    testing_support::ExpectVecNear(first->node().position(), {700, 300, 0}, 1.0f);
    EXPECT_EQ(first->sprite.get(), coin.get());
}

TEST_F(CurrencyTest, ADestroyedCounterNoLongerListens) {
    // The counter's subscription has to go with it, or the next notification would call into a
    // destroyed object.
    DestroyImmediate(&counter->node());
    EXPECT_EQ(gold->OnChange.Count(), 1u);  // only the test's own subscriber
    gold->AddCurrency(3);
    EXPECT_EQ(notifications, 1);
}

}  // namespace
