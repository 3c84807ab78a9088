/*
 * Holds a trail to the number of entries it was made for, with the oldest dropped first, and
 * checks that copying or assigning one shares nothing with the source.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/LogTrail.h"

using platform::LogTrail;

namespace {

TEST(LogTrail, KeepsTheNewestEntriesOldestFirstInStringsMadeWithTheTrail) {
    LogTrail trail(3, 24);
    trail.Append("Move");
    EXPECT_GE(trail[0].capacity(), 24u) << "an entry takes a string made with the trail";
    for (const char* entry : {"Stop", "SetBreaking True", "SetBreaking False"}) trail.Append(entry);
    EXPECT_EQ(trail, (std::vector<std::string>{"Stop", "SetBreaking True", "SetBreaking False"}));

    // With room for no entries, an append has to drop its text rather than look for an oldest one
    // to replace.
    LogTrail none(0, 8);
    none.Append("Move");
    EXPECT_TRUE(none.empty());
}

TEST(LogTrail, ACopyHoldsTheSameEntriesAndGoesOnOnItsOwn) {
    LogTrail trail(2, 8);
    trail.Append("a");
    LogTrail copy(trail);
    copy.Append("b");
    copy.Append("c");
    EXPECT_EQ(trail, std::vector<std::string>{"a"});
    EXPECT_EQ(copy, (std::vector<std::string>{"b", "c"}));
    // Assigning to a trail already in use replaces its entries; "d" then pushes out the copied
    // "b".
    trail = copy;
    trail.Append("d");
    EXPECT_EQ(trail, (std::vector<std::string>{"c", "d"}));
    EXPECT_EQ(copy, (std::vector<std::string>{"b", "c"}));
}

}  // namespace
