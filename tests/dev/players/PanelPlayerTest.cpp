// The checker's panel of players on the fixture game: each taps screen points at its own
// pace, only on the play area, never past the move budget, the same way for the same seed.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dev/LevelRun.h"
#include "dev/PanelPlayer.h"
#include "platform/core/Screen.h"

namespace {

using Model = dev::PanelPlayer::Model;

struct PanelGame {
    dev::LevelRun::Result result;
    std::vector<dev::TapScript::Tap> taps;
};

PanelGame Play(Model model, int level, std::uint64_t seed) {
    dev::LevelRun run;
    dev::LevelRun::Setup setup;
    setup.content = "tests/fixtures";
    setup.scene = "levels/Game.json";
    setup.level = level;
    std::string error;
    EXPECT_TRUE(run.Load(setup, error)) << error;
    dev::PanelPlayer player(model, seed);
    PanelGame game;
    game.result = run.Play(
        player, dev::PanelPlayer::LastTap(model, 2) + 10, [&player](double start) { player.StartLevel(start); },
        nullptr);
    game.taps = player.taps();
    return game;
}

TEST(PanelPlayer, EachModelTapsTheScreenAtItsOwnPace) {
    const double frame = 1.0 / 60.0;
    struct Case {
        Model model;
        double firstFrom, firstTo;  // seconds from the level's start to the first tap
        double gapFrom;             // seconds between taps at least
    };
    const Case cases[] = {
        {Model::RandomPoints, 1.0, 2.0 + frame, 1.0 - frame},
        {Model::Eager, 0, 0.5, dev::PanelPlayer::kEagerReflex - frame},
        {Model::Patient, 15, 25 + frame, dev::PanelPlayer::kShortestWait - frame},
        {Model::JunctionReader, 0.5 - frame, 60, dev::PanelPlayer::kReaderSettle - frame},
    };
    for (const Case& c : cases) {
        std::set<std::pair<float, float>> points;
        int misses = 0;
        for (int level : {0, 2})
            for (std::uint64_t seed = 1; seed <= 5; ++seed) {
                SCOPED_TRACE(std::string(dev::PanelPlayer::Name(c.model)) + " level " + std::to_string(level) +
                             " seed " + std::to_string(seed));
                const PanelGame game = Play(c.model, level, seed);
                ASSERT_FALSE(game.taps.empty());
                EXPECT_GE(game.taps.front().time, c.firstFrom);
                EXPECT_LE(game.taps.front().time, c.firstTo);
                EXPECT_LE(game.result.movesUsed, game.result.moveBudget);
                for (std::size_t i = 0; i < game.taps.size(); ++i) {
                    const glm::vec2 p = game.taps[i].point;
                    EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x <= platform::Screen::width() &&
                                p.y <= platform::Screen::height());
                    points.insert({p.x, p.y});
                    if (i > 0) {
                        EXPECT_GE(game.taps[i].time - game.taps[i - 1].time, c.gapFrom);
                    }
                }
                misses += static_cast<int>(game.taps.size()) - game.result.movesUsed;
            }
        // The seed spreads the random models' taps (the fixture has too few cars for the others).
        if (c.model == Model::RandomPoints || c.model == Model::Eager) {
            EXPECT_GT(points.size(), 4u) << dev::PanelPlayer::Name(c.model);
        }
        // Random points mostly miss, and a miss costs no move; the others aim at cars.
        if (c.model == Model::RandomPoints) {
            EXPECT_GT(misses, 0);
        }
    }
}

TEST(PanelPlayer, TheSameSeedTapsTheSameWay) {
    for (Model model : dev::PanelPlayer::kModels) {
        SCOPED_TRACE(dev::PanelPlayer::Name(model));
        const PanelGame first = Play(model, 2, 7), again = Play(model, 2, 7);
        ASSERT_EQ(first.taps.size(), again.taps.size());
        for (std::size_t i = 0; i < first.taps.size(); ++i) {
            EXPECT_DOUBLE_EQ(first.taps[i].time, again.taps[i].time);
            EXPECT_EQ(first.taps[i].point, again.taps[i].point);
        }
        EXPECT_EQ(first.result.crashes, again.result.crashes);
    }
}

}  // namespace
