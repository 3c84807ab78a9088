/*
 * Checks how a win is turned into one to three stars and how the best count of each level is kept.
 * ForWin works from two numbers alone, so its test needs no fixture; Record and Best go through
 * the save service, so theirs install an in-memory store whose text can be read or damaged
 * directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/economy/SaveService.h"
#include "game/flow/LevelStars.h"
#include "platform/services/MemoryKeyValueStore.h"
#include "platform/services/Services.h"
#include "support/SceneFixture.h"

namespace {

class LevelStarsTest : public testing_support::SceneFixture {
protected:
    LevelStarsTest() { platform::Services::SetStore(store); }

    std::shared_ptr<platform::MemoryKeyValueStore> store = std::make_shared<platform::MemoryKeyValueStore>();
};

TEST(LevelStarsRule, HalfTheBudgetLeftEarnsThreeAMoveToSpareTwoTheLastMoveOne) {
    struct Case {
        int movesLeft, budget, stars;
    };
    // Three stars need twice the moves left to reach the budget: 2 of 3 gives 4 >= 3, while 1 of 3
    // gives 2 < 3 and earns two. With no budget 0 >= 0 holds, hence three.
    const Case cases[] = {
        {2, 3, 3},  {1, 3, 2}, {0, 3, 1},             // the most common budget
        {2, 4, 3},  {1, 4, 2}, {0, 4, 1},             // exactly half is enough
        {3, 5, 3},  {2, 5, 2}, {1, 5, 2}, {0, 5, 1},  // half of an odd budget rounds up
        {1, 1, 3},  {0, 1, 1}, {1, 2, 3}, {0, 2, 1},  // the smallest budgets
        {0, 0, 3},                                    // no budget: nothing could be spared
        {-1, 3, 1}, {7, 3, 3},                        // counts out of range are clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.movesLeft) + " of " + std::to_string(c.budget));
        EXPECT_EQ(LevelStars::ForWin(c.movesLeft, c.budget), c.stars);
    }
    // Twice 1073741824 is 2147483648, one more than the largest 32-bit int.
    EXPECT_EQ(LevelStars::ForWin(1073741824, 2147483647), 3) << "twice the moves left must not overflow";
}

TEST_F(LevelStarsTest, TheBestOfALevelIsKeptUnderItsIndexAndOnlyEverRaised) {
    EXPECT_EQ(LevelStars::Best(4), 0) << "never won";
    // Record returns the best after the call, not the count passed in, as the worse replay below
    // shows.
    EXPECT_EQ(LevelStars::Record(4, 2), 2);
    EXPECT_EQ(store->GetString("LevelStars.Best.4", ""), "2");
    EXPECT_EQ(LevelStars::Record(4, 1), 2) << "a worse replay keeps the best";
    EXPECT_EQ(store->GetString("LevelStars.Best.4", ""), "2");
    EXPECT_EQ(LevelStars::Record(4, 3), 3);
    EXPECT_EQ(LevelStars::Best(4), 3);
    EXPECT_EQ(LevelStars::Best(5), 0) << "each level has its own";
    EXPECT_EQ(LevelStars::Record(5, 9), 3) << "no more than three";
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(LevelStarsTest, ADamagedStoredValueReadsAsTheNearestValidCountAndAWinWritesOverIt) {
    store->SetString(LevelStars::BestKey(2), "abc");
    EXPECT_EQ(LevelStars::Best(2), 0);
    EXPECT_TRUE(log.Contains(SaveService::getDeserializationError));
    EXPECT_EQ(LevelStars::Record(2, 1), 1);
    EXPECT_EQ(store->GetString(LevelStars::BestKey(2), ""), "1");

    // 7 and -4 are well-formed numbers, so they are clamped on reading to 3 and 0. A win with 2
    // therefore leaves the first at 3 but raises the second to 2.
    store->SetString(LevelStars::BestKey(3), "7");
    EXPECT_EQ(LevelStars::Best(3), 3);
    EXPECT_EQ(LevelStars::Record(3, 2), 3);
    store->SetString(LevelStars::BestKey(3), "-4");
    EXPECT_EQ(LevelStars::Best(3), 0);
    EXPECT_EQ(LevelStars::Record(3, 2), 2);
}

}  // namespace
