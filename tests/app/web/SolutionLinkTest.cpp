// Solution links: what the win screen puts in the address reads back the same, and a
// link that does not fit is refused with words a player can read.
#include <gtest/gtest.h>

#include "app/SolutionLink.h"

namespace {

TEST(SolutionLink, TextReadsBackTheSameLevelSeedAndTaps) {
    app::SolutionLink link;
    link.level = 41;
    // The top bit is set, so the seed survives only if it is handled as a full unsigned 64-bit
    // value.
    link.seed = 0xfedcba9876543210ULL;
    // The taps cover the ends of the ranges, frames 0 and 36000 and coordinates 0 and 10000, and
    // two taps share frame 59, which must be allowed.
    link.taps = {{0, 0, 0}, {59, 3400, 4862}, {59, 10000, 10000}, {36000, 1, 9999}};
    const std::string text = link.Text();
    EXPECT_EQ(text, "1-41-fedcba9876543210-0.0.0_59.3400.4862_59.10000.10000_36000.1.9999");
    app::SolutionLink read;
    std::string error;
    ASSERT_TRUE(read.Read(text, error)) << error;
    EXPECT_EQ(read.level, 41);
    EXPECT_EQ(read.seed, link.seed);
    ASSERT_EQ(read.taps.size(), link.taps.size());
    for (std::size_t i = 0; i < link.taps.size(); ++i) {
        EXPECT_EQ(read.taps[i].frame, link.taps[i].frame);
        EXPECT_EQ(read.taps[i].x, link.taps[i].x);
        EXPECT_EQ(read.taps[i].y, link.taps[i].y);
    }
}

TEST(SolutionLink, RefusesLinksThatDoNotFitAndKeepsWhatItHad) {
    // Several cases lie one step past a limit: 10001 for a coordinate, 36001 for a frame, and a
    // seed of 17 hex digits, which is 2 to the 64th. A minus sign is also the field separator, so
    // a negative tap number splits the link into too many fields.
    const struct {
        std::string text;
        std::string says;
    } cases[] = {
        {"", "not a solution link"},
        {"hello", "not a solution link"},
        {"2-0-1-5.10.10", "another version"},
        {"1--1-5.10.10", "names no level"},
        {"1-x-1-5.10.10", "names no level"},
        {"1-0-1g-5.10.10", "seed"},
        {"1-0-10000000000000000-5.10.10", "seed"},
        {"1-0-1-", "is not a tap"},
        {"1-0-1-5.10", "is not a tap"},
        {"1-0-1-5.10.10001", "is not a tap"},
        {"1-0-1-36001.10.10", "is not a tap"},
        {"1-0-1--5.10.10", "not a solution link"},
        {"1-0-1-5.-1.10", "not a solution link"},
        {"1-0-1-5.1e3.10", "is not a tap"},
        {"1-0-1-9.10.10_5.10.10", "out of order"},
        {"1-0-1-" + std::string(5000, '1'), "longer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        app::SolutionLink link;
        // A level set beforehand shows that a refused read leaves it untouched.
        link.level = 7;
        std::string error;
        EXPECT_FALSE(link.Read(c.text, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(link.level, 7);
    }
    std::string many = "1-0-1-";
    // Counting up to and including mostTaps makes one tap too many. The frames rise from 0, so
    // their order gives no other reason to refuse.
    for (int i = 0; i <= app::SolutionLink::mostTaps; ++i) many += (i ? "_" : "") + std::to_string(i) + ".1.1";
    app::SolutionLink link;
    std::string error;
    EXPECT_FALSE(link.Read(many, error));
    EXPECT_NE(error.find("more taps"), std::string::npos) << error;
}

}  // namespace
