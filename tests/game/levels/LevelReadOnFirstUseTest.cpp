// The catalogue's level templates are read when a level is first created, not with the
// game scene: start-up reads only what the menu needs.

#include <gtest/gtest.h>

#include <fstream>

#include "game/GameTypes.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelListManager.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Statics.h"
#include "support/TempDataFolder.h"

namespace {

// Each test writes a Game.json over the small data folder made here and loads it through an
// AssetDatabase. `log` captures the errors, so a test can tell not only which file failed but also
// when it was read.
class LevelReadOnFirstUseTest : public ::testing::Test {
protected:
    LevelReadOnFirstUseTest() {
        // Statics outlive a test, so they are cleared before the types are registered and again in
        // the destructor.
        platform::Statics::ResetAll();
        RegisterGameTypes(platform::TypeRegistry::Global());
        // The scene's car and the car in Good.json both name this file, which lets the tests
        // compare the two references for identity.
        Write("events/OnTap.json", R"({"format": 1, "asset": "GameEvent", "fields": {}})");
        Write("levels/Good.json", R"({"format": 1, "root": {"name": "Good", "components": [
            {"type": "LevelContent", "fields": {"MoveCount": 4}},
            {"type": "CarWithAI", "fields": {"onTap": "events/OnTap.json"}}]}})");
        // Well-formed, but its root carries no LevelContent, so the fault can show only after the
        // parse has succeeded.
        Write("levels/NoLevel.json", R"({"format": 1, "root": {"name": "Plain"}})");
        // Cut off after "root", so the parse itself fails.
        Write("levels/Broken.json", R"({"format": 1, "root": )");
    }
    ~LevelReadOnFirstUseTest() override { platform::Statics::ResetAll(); }

    void Write(const std::string& path, const std::string& text) {
        // An output stream creates the file but not its folder, so the folder has to exist first.
        std::filesystem::create_directories((folder.path() / path).parent_path());
        // The stream is a temporary: it is flushed and closed at the end of the statement, so the
        // file is complete when Write returns.
        std::ofstream(folder.path() / path) << text;
    }
    /// A game scene whose catalogue lists `levels`, and a car that shares the tap channel.
    std::string Game(const std::vector<std::string>& levels) {
        // Joins one object per level with commas. For {"a", "b"} the list reads {"LevelContent":
        // "a"}, {"LevelContent": "b"}; with no levels it stays empty and the array is still valid
        // JSON.
        std::string list;
        for (const std::string& level : levels)
            list += std::string(list.empty() ? "" : ", ") + R"({"LevelContent": ")" + level + R"("})";
        return R"({"format": 1, "root": {"name": "Game", "components": [
            {"type": "LevelListManager", "fields": {"LevelList": [)" + list + R"(]}},
            {"type": "CarWithAI", "fields": {"onTap": "events/OnTap.json"}}]}})";
    }

    testing_support::TempDataFolder folder;
    platform::LogCapture log;
};

TEST_F(LevelReadOnFirstUseTest, LevelsAreReadWhenFirstUsedWithTheSceneAssetsAndTheirErrorsThen) {
    Write("Game.json", Game({"levels/Good.json", "levels/NoLevel.json", "levels/Broken.json"}));
    // Held by pointer so that the test can destroy the database before any level is read.
    auto assets = std::make_unique<platform::AssetDatabase>(folder.path().string());
    auto game = assets->LoadTemplate("Game.json");
    ASSERT_NE(game, nullptr) << ::testing::PrintToString(log.Errors());
    EXPECT_TRUE(log.Errors().empty()) << "the broken level is not read yet";
    auto* catalogue = game->root()->GetComponent<LevelListManager>();
    ASSERT_EQ(catalogue->LevelList.size(), 3u);
    // asset() hands out the template without reading it, whereas get() below is what sets off the
    // read. Using get() in this loop would spoil the check.
    for (const auto& entry : catalogue->LevelList) EXPECT_TRUE(entry.LevelContent.asset()->readPending());
    // The database may go: the templates keep what they need to be read later.
    const auto tap = game->root()->GetComponent<CarWithAI>()->onTap;
    assets.reset();

    // The first get() reads the file here, with the database already gone.
    LevelContent* good = catalogue->LevelList[0].LevelContent.get();
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->MoveCount, 4);
    // Compared by identity: a level that loaded its own copy of the event would not hear the
    // scene's taps.
    EXPECT_EQ(good->node().GetComponent<CarWithAI>()->onTap, tap) << "the same event channel as the scene's";
    EXPECT_TRUE(log.Errors().empty());

    EXPECT_EQ(catalogue->LevelList[1].LevelContent.get(), nullptr);
    EXPECT_EQ(catalogue->LevelList[2].LevelContent.get(), nullptr);
    // The order of the errors follows the order of the get() calls above, not that of loading the
    // scene.
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("levels/NoLevel.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("no LevelContent on its root"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("levels/Broken.json"), std::string::npos) << errors[1];
    // Asking again returns null again, and the count below stays at two because a failed read is
    // not repeated.
    EXPECT_EQ(catalogue->LevelList[2].LevelContent.get(), nullptr);
    EXPECT_EQ(log.Errors().size(), 2u) << "each file's error once";
}

TEST_F(LevelReadOnFirstUseTest, ALevelReadAPartAtATimeIsTheLevelReadAtOnce) {
    Write("Game.json", Game({"levels/Good.json", "levels/Broken.json", "levels/NoLevel.json"}));
    auto assets = std::make_unique<platform::AssetDatabase>(folder.path().string());
    auto game = assets->LoadTemplate("Game.json");
    ASSERT_NE(game, nullptr) << ::testing::PrintToString(log.Errors());
    auto* catalogue = game->root()->GetComponent<LevelListManager>();
    const auto tap = game->root()->GetComponent<CarWithAI>()->onTap;
    assets.reset();

    // Parsed, nodes built, fields read.
    const platform::Template& good = *catalogue->LevelList[0].LevelContent.asset();
    // ReadStep does one part of the work and returns true once nothing is left. A good level takes
    // three calls: false after the parse, false after the nodes are built, true after the fields
    // are read.
    EXPECT_FALSE(good.ReadStep());
    EXPECT_FALSE(good.ReadStep());
    EXPECT_TRUE(good.readPending());
    EXPECT_TRUE(good.ReadStep());
    EXPECT_FALSE(good.readPending());
    EXPECT_TRUE(good.ReadStep()) << "nothing left to read";
    // The reading is finished by now, so get() only hands over the result; the checks that follow
    // match those made on a level read in one go.
    LevelContent* content = catalogue->LevelList[0].LevelContent.get();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->MoveCount, 4);
    EXPECT_EQ(content->node().GetComponent<CarWithAI>()->onTap, tap);
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());

    // A fault ends the reading in the part that meets it, with its error once.
    EXPECT_TRUE(catalogue->LevelList[1].LevelContent.asset()->ReadStep()) << "malformed: the parse refuses it";
    // The single ReadStep above ended the reading, so this get() returns null without reading or
    // reporting again.
    EXPECT_EQ(catalogue->LevelList[1].LevelContent.get(), nullptr);
    const platform::Template& plain = *catalogue->LevelList[2].LevelContent.asset();
    // Starts at 1 because the loop counts only the calls that return false. Two of those and a
    // final true make 3, so the lack of a LevelContent is found in the last part, not in the
    // parse.
    int parts = 1;
    while (!plain.ReadStep()) ++parts;
    EXPECT_EQ(parts, 3);
    EXPECT_EQ(catalogue->LevelList[2].LevelContent.get(), nullptr);
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("levels/Broken.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("no LevelContent on its root"), std::string::npos) << errors[1];
}

TEST_F(LevelReadOnFirstUseTest, ASceneWhoseLevelsWereNeverReadGoesWithItsDatabase) {
    Write("Game.json", Game({"levels/Good.json", "levels/NoLevel.json"}));
    auto assets = std::make_unique<platform::AssetDatabase>(folder.path().string());
    // Only weak references are kept, so the test itself holds nothing alive. The lock() below
    // succeeds because the database still owns the scene's template.
    std::weak_ptr<platform::Template> game = assets->LoadTemplate("Game.json");
    std::weak_ptr<platform::Template> level =
        game.lock()->root()->GetComponent<LevelListManager>()->LevelList[0].LevelContent.asset();
    // Shows that the level was alive before the reset; without this the expiry checks at the end
    // would prove nothing.
    ASSERT_FALSE(level.expired());
    assets.reset();
    // The levels waiting to be read must not keep the scene (and themselves) alive.
    EXPECT_TRUE(game.expired());
    EXPECT_TRUE(level.expired());
}

// Putting off the reading does not put off the check that a file is there. A level that is
// malformed inside lets the scene load, while one whose file is absent makes LoadTemplate return
// null with a single error naming that file.
TEST_F(LevelReadOnFirstUseTest, AMissingLevelFileStillRefusesTheSceneAtOnce) {
    Write("Game.json", Game({"levels/Good.json", "levels/Missing.json"}));
    platform::AssetDatabase assets(folder.path().string());
    EXPECT_EQ(assets.LoadTemplate("Game.json"), nullptr);
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("levels/Missing.json"), std::string::npos) << errors[0];
}

}  // namespace
