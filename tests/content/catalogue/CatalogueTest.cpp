/*
 * Loads a level catalogue's description and checks it in two ways: by playing its levels for a
 * minute of game time each, and by comparing their networks and camera views without playing. The
 * playing tests first open a game scene or a scene made from the description, then hand over to
 * one shared loop that judges each run. That path is taken once with the shipped content and twice
 * with a small catalogue generated for the test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "game/catalogue/LevelCatalogueBuilder.h"
#include "game/catalogue/LevelCatalogueDescription.h"
#include "game/levels/LevelListManager.h"
#include "platform/content/DefaultContentFolder.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Screen.h"
#include "support/CatalogueContentFolder.h"
#include "support/CatalogueFixture.h"

namespace {

using testing_support::CatalogueContentFolder;
using testing_support::CatalogueFixture;

const char* const kCatalogue = "levels/Catalogue.json";
const char* const kGameScene = "scenes/Game.json";

// PlayEveryLevel reads `catalogue`, so a test opens a scene or a description first. A failed
// ASSERT inside it returns from that method only, not from the test, which is why its callers make
// it their last step.
class CatalogueTest : public CatalogueFixture {
protected:
    /// Plays every level of the catalogue in turn for a minute of game time. With a
    /// `smallestCarShare`, every car seen in the play area must be at least that share
    /// of the screen's width long, and the shortest of each level is printed.
    void PlayEveryLevel(float smallestCarShare = 0) {
        ASSERT_NE(catalogue, nullptr);
        // An empty list would skip the loop and pass without playing anything.
        ASSERT_FALSE(catalogue->LevelList.empty());
        const float width = static_cast<float>(platform::Screen::width());
        float smallest = 0;
        std::size_t smallestLevel = 0;
        for (std::size_t i = 0; i < catalogue->LevelList.size(); ++i) {
            // The level is played before the trace is set because the trace names the run's file.
            const LevelRun run = PlayLevel(i);
            SCOPED_TRACE("level " + std::to_string(i + 1) + " (" + run.file + ")");
            // A level that wasn't created ends the whole loop, while the EXPECT checks below let
            // the later levels play on.
            ASSERT_TRUE(run.created);
            EXPECT_GE(run.seconds, 60.0) << "the game clock stood still";
            EXPECT_GE(run.carsOnScreen, 1u) << "no car in view";
            EXPECT_GE(run.spawners, 1u) << "no spawners";
            for (const std::string& line : run.errors) ADD_FAILURE() << "error: " << line;
            if (smallestCarShare <= 0) continue;
            std::printf("smallest car: LEVEL %zu %.1f px of %.0f (%.1f%%)\n", i + 1, run.smallestCarLength, width,
                        100 * run.smallestCarLength / width);
            // With a share of 0.05 and a screen 1080 wide, the shortest car must be at least 54
            // pixels long.
            EXPECT_GE(run.smallestCarLength, smallestCarShare * width)
                << run.smallestCarBody << " is too short to read on a phone";
            // The first level sets the minimum outright, since no length is below the starting 0.
            if (i == 0 || run.smallestCarLength < smallest) {
                smallest = run.smallestCarLength;
                smallestLevel = i;
            }
        }
        if (smallestCarShare > 0)
            std::printf("smallest car overall: LEVEL %zu %.1f px (%.1f%%)\n", smallestLevel + 1, smallest,
                        100 * smallest / width);
    }
};

TEST_F(CatalogueTest, EveryLevelOfTheGamePlaysAMinuteWithoutErrorsWithCarsInView) {
    const std::filesystem::path content = platform::DefaultContentFolder();
    ASSERT_TRUE(std::filesystem::exists(content / kCatalogue)) << "the build writes " << (content / kCatalogue);
    LevelCatalogueDescription description;
    std::string error;
    ASSERT_TRUE(LevelCatalogueDescription::Load(content.string(), kCatalogue, platform::TypeRegistry::Global(),
                                                description, error))
        << error;
    // The shipped scene is preferred and also compared with the description; without it the levels
    // are played in a scene made from the description.
    if (std::filesystem::exists(content / kGameScene)) {
        ASSERT_TRUE(OpenGameScene(content.string(), kGameScene, error)) << error;
        // The scene's catalogue is the description's, level for level.
        ASSERT_EQ(catalogue->LevelList.size(), description.levels.size());
        for (std::size_t i = 0; i < description.levels.size(); ++i) {
            // The sizes were asserted equal above, so the description's index is in range here
            // too.
            const auto& entry = catalogue->LevelList[i];
            ASSERT_TRUE(entry.LevelContent.asset()) << "level " << i + 1;
            EXPECT_EQ(entry.LevelContent.asset()->path, description.levels[i].file) << "level " << i + 1;
            EXPECT_EQ(entry.LevelDifficulty, description.levels[i].difficulty) << "level " << i + 1;
        }
    } else {
        ASSERT_TRUE(OpenDescription(content.string(), description, error)) << error;
    }
    // A car shorter than a twentieth of the screen's width is a speck on a phone.
    PlayEveryLevel(0.05f);
}

// Works on the description alone: no scene is opened and no level is played.
TEST_F(CatalogueTest, EveryLevelHasANetworkAndViewOfItsOwn) {
    const std::filesystem::path content = platform::DefaultContentFolder();
    LevelCatalogueDescription description;
    std::string error;
    ASSERT_TRUE(LevelCatalogueDescription::Load(content.string(), kCatalogue, platform::TypeRegistry::Global(),
                                                description, error))
        << error;
    // A network is a general level: environments that share one share its roads.
    std::set<std::string> networks;
    // Maps each network and view to the index of the first level that uses it. The floats are
    // compared exactly, so any difference in target x or z, zoom or field of view makes a new
    // view.
    std::map<std::tuple<std::string, float, float, float, float>, std::size_t> views;
    for (std::size_t i = 0; i < description.levels.size(); ++i) {
        const auto& level = description.levels[i];
        // Guards the lookup below; a negative index would become a huge one in the cast and fail
        // here as well.
        ASSERT_LT(static_cast<std::size_t>(level.environment), description.environments.size());
        const std::string& general = description.environments[static_cast<std::size_t>(level.environment)].general;
        networks.insert(general);
        const auto view =
            std::make_tuple(general, level.cameraTarget.x, level.cameraTarget.z, level.camZoom, level.camFov);
        // When the key exists, emplace keeps the old entry, so `it` points at the earlier level.
        // If indices 2 and 6 match, the message says LEVEL 7 shows the view of LEVEL 3.
        const auto [it, isNew] = views.emplace(view, i);
        EXPECT_TRUE(isNew) << "LEVEL " << i + 1 << " shows the network and view of LEVEL " << it->second + 1 << " ("
                           << general << ")";
    }
    std::printf("networks used: %zu, distinct network and view pairs: %zu of %zu levels\n", networks.size(),
                views.size(), description.levels.size());
    // Distinct pairs alone could come from one network seen at many zooms, so the number of
    // networks has its own lower bound.
    EXPECT_GE(networks.size(), 12u);
}

/// The fixture catalogue, generated into a temporary content folder, played both in
/// the fixture game scene and in a scene made from the description.
class FixtureCatalogueTest : public CatalogueTest, public ::testing::WithParamInterface<bool> {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the body can count on a loaded
    // description and a finished build.
    void SetUp() override {
        ASSERT_TRUE(LevelCatalogueDescription::Load(folder.root(), kCatalogue, platform::TypeRegistry::Global(),
                                                    description, error))
            << error;
        const LevelCatalogueBuilder builder(folder.root(), description, platform::TypeRegistry::Global());
        ASSERT_TRUE(builder.Run(0, nullptr, error)) << error;
        // The builder resets statics and replaces the active scene: start afresh.
        engine.reset();
        // The old engine is gone before this assignment destroys the old scene, and the new engine
        // needs the new scene to exist, so the order matters.
        scene = std::make_unique<platform::Scene>();
        engine = std::make_unique<platform::Engine>(*scene);
    }

    // GoogleTest makes a new fixture object for each parameter, so each of the two runs generates
    // its catalogue in its own folder.
    CatalogueContentFolder folder;
    LevelCatalogueDescription description;
    std::string error;
};

TEST_P(FixtureCatalogueTest, EveryGeneratedLevelPlaysAMinuteWithoutErrorsWithCarsInView) {
    if (GetParam()) {
        ASSERT_TRUE(OpenGameScene(folder.root(), "levels/CatalogueGame.json", error)) << error;
    } else {
        ASSERT_TRUE(OpenDescription(folder.root(), description, error)) << error;
    }
    // With the default share of 0, car lengths are neither checked nor printed.
    PlayEveryLevel();
}

// Bool() gives false and true, and the lambda turns them into the test name's suffix, which must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Scenes, FixtureCatalogueTest, ::testing::Bool(),
                         [](const auto& paramInfo) { return paramInfo.param ? "GameScene" : "FromDescription"; });

}  // namespace
