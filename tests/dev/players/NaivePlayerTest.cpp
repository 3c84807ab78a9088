// The naive player on the fixture game: random taps on cars in view, at a person's pace,
// never past the move budget, the same taps for the same seed.
#include <set>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dev/LevelRun.h"
#include "dev/NaivePlayer.h"

namespace {

struct NaiveGame {
    dev::LevelRun::Result result;
    std::vector<dev::TapScript::Tap> taps;
};

NaiveGame PlayNaive(int level, std::uint64_t seed) {
    dev::LevelRun run;
    dev::LevelRun::Setup setup;
    setup.content = "tests/fixtures";
    setup.scene = "levels/Game.json";
    setup.level = level;
    std::string error;
    EXPECT_TRUE(run.Load(setup, error)) << error;
    dev::NaivePlayer player(seed);
    NaiveGame game;
    game.result = run.Play(player, 60, [&player](double start) { player.StartLevel(start); }, nullptr);
    game.taps = player.taps();
    return game;
}

TEST(NaivePlayer, TapsCarsAtAPersonsPaceUpToTheMoveBudget) {
    const double frame = 1.0 / 60.0;
    std::set<double> firstTimes;
    std::set<std::pair<float, float>> tappedPoints;
    for (int level : {0, 2}) {
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            const NaiveGame game = PlayNaive(level, seed);
            ASSERT_FALSE(game.taps.empty());
            EXPECT_TRUE(game.result.ended);
            EXPECT_LE(static_cast<int>(game.taps.size()), game.result.moveBudget);
            // Every tap was aimed at a car a tap still answers, so each one spent a move.
            EXPECT_EQ(game.result.movesUsed, static_cast<int>(game.taps.size()));
            double last = 0;
            for (const dev::TapScript::Tap& tap : game.taps) {
                EXPECT_GE(tap.time - last, dev::NaivePlayer::kShortestWait - frame);
                EXPECT_LE(tap.time - last, dev::NaivePlayer::kLongestWait + 2 * frame);
                last = tap.time;
            }
            firstTimes.insert(game.taps.front().time);
            for (const dev::TapScript::Tap& tap : game.taps) tappedPoints.insert({tap.point.x, tap.point.y});
        }
    }
    // The seeds really spread the taps over times and cars.
    EXPECT_GE(firstTimes.size(), 8u);  // on frames, so two seeds may share one
    EXPECT_GT(tappedPoints.size(), 4u);
}

TEST(NaivePlayer, TheSameSeedTapsTheSameWay) {
    const NaiveGame first = PlayNaive(2, 7);
    const NaiveGame again = PlayNaive(2, 7);
    ASSERT_EQ(first.taps.size(), again.taps.size());
    for (std::size_t i = 0; i < first.taps.size(); ++i) {
        EXPECT_DOUBLE_EQ(first.taps[i].time, again.taps[i].time);
        EXPECT_EQ(first.taps[i].point, again.taps[i].point);
    }
    EXPECT_EQ(first.result.won, again.result.won);
    EXPECT_EQ(first.result.crashes, again.result.crashes);
}

}  // namespace
