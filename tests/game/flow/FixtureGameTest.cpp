/*
 * Loads a small complete game from the fixture folder and plays it through the real UIManager, so
 * scene data, levels, menu and skins are checked together. Each test calls Load, takes one step so
 * the scene can start, and then drives the flow by its public calls and buttons. The screenshot
 * test also replaces the capture service and the data folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/GameTypes.h"
#include "game/economy/CustomizationButton.h"
#include "game/economy/CustomizationManager.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelListManager.h"
#include "game/vehicles/TrafficController.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/services/Application.h"
#include "platform/services/ScreenCapture.h"
#include "platform/services/Services.h"
#include "support/SceneFixture.h"
#include "support/TempDataFolder.h"

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(CRASHROADS_SOURCE_DIR) / "tests" / "fixtures";

class FixtureGameTest : public testing_support::SceneFixture {
protected:
    // Registered before any test calls Load, because the scene file brings in the game's own
    // component types.
    FixtureGameTest() { RegisterGameTypes(platform::TypeRegistry::Global()); }

    // Returns null both when the scene file cannot be loaded and when the scene holds no
    // UIManager, so callers assert on it before use.
    UIManager* Load() {
        if (!assets.Instantiate("levels/Game.json", *scene)) return nullptr;
        return scene->FindFirstObjectOfType<UIManager>();
    }

    platform::AssetDatabase assets{kFixtures.string()};
};

TEST_F(FixtureGameTest, TheFixtureGameOpensOnTheMenuAndStartsItsThreeLevels) {
    UIManager* flow = Load();
    ASSERT_NE(flow, nullptr) << (log.Errors().empty() ? "" : log.Errors().front());
    Step();
    EXPECT_TRUE(flow->IsMenuActive());
    EXPECT_EQ(flow->levelListManager->LevelList.size(), 3u);
    const struct {
        const char* level;
        int moves;
        const char* crashes;
        const char* difficulty;
    } cases[] = {{"LEVEL 1", 2, "0/1", ""}, {"LEVEL 2", 1, "0/3", ""}, {"LEVEL 3", 2, "0/2", "HARD"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].level);
        // OnPlay takes an index from 0 while the label counts from 1: index 0 shows LEVEL 1.
        flow->OnPlay(i);
        Step();
        EXPECT_EQ(flow->levelText->text, cases[i].level);
        EXPECT_EQ(flow->MoveCount, cases[i].moves);
        EXPECT_EQ(flow->crashCountText->text, cases[i].crashes);
        EXPECT_EQ(flow->difficultyLabel->text, cases[i].difficulty);
        EXPECT_FALSE(TrafficController::IsInputsBlocked);
        // Exactly one level content remains after a step, so starting a level removes the previous
        // one.
        EXPECT_EQ(scene->FindObjectsOfType<LevelContent>().size(), 1u);
    }
    EXPECT_EQ(flow->timer->text, "00:59") << "a frame into the timed level's 60 s";
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(FixtureGameTest, TheFixtureMenuListsItsLevelsAndItsSkinsUnlockWithTheWin) {
    UIManager* flow = Load();
    ASSERT_NE(flow, nullptr);
    Step();
    ASSERT_NE(flow->customizationManager.get(), nullptr);
    ASSERT_EQ(flow->customizationManager->buttons.size(), 4u);
    EXPECT_EQ(flow->levelButtonParent->childCount(), 3u);
    // Locked before the win; the same button is checked again after it.
    EXPECT_TRUE(flow->customizationManager->buttons[1]->IsLocked());
    EXPECT_FALSE(flow->SkinNotification()->activeSelf());

    flow->OnPlay(0);
    flow->Win();
    // Waits out the delay between winning and the finished win screen, so the ratio has reached
    // its end value.
    StepSeconds(4.3);
    EXPECT_EQ(flow->featureRatioText->text, "%100");
    EXPECT_TRUE(flow->selectSkinButton->node().activeSelf());
    flow->get->Click();
    // The click only starts the move to the next level; CurrentLevel is read after that has run.
    StepSeconds(2.6);
    EXPECT_EQ(UIManager::CurrentLevel, 1);
    flow->Menu();
    Step();
    EXPECT_FALSE(flow->customizationManager->buttons[1]->IsLocked());
    EXPECT_TRUE(flow->SkinNotification()->activeSelf()) << "skin 1 is unlocked and was never chosen";
    // The menu has been built a second time by now; adding buttons without removing the old ones
    // would give six.
    EXPECT_EQ(flow->levelButtonParent->childCount(), 3u);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

/// Remembers the files it was asked to write.
class RecordingCapture : public platform::ScreenCapture {
public:
    // Reports success without writing an image, so the test sees only the path the game asked for.
    bool CaptureToFile(const std::filesystem::path& file) override {
        files.push_back(file);
        return true;
    }
    std::vector<std::filesystem::path> files;
};

TEST_F(FixtureGameTest, AScreenshotGoesToScreenshotsNextToTheDataFolderNamedByLevel) {
    testing_support::TempDataFolder temp;
    // Set before the screenshot because its folder is derived from the data folder.
    platform::Application::SetDataFolder(temp.path() / "data");
    auto capture = std::make_shared<RecordingCapture>();
    platform::Services::SetScreenCapture(capture);
    UIManager* flow = Load();
    ASSERT_NE(flow, nullptr);
    Step();
    flow->OnPlay(1);
    flow->TakeScreenshot();
    flow->TakeScreenshot();
    ASSERT_EQ(capture->files.size(), 2u);
    // Paths compare by their elements without resolving "..", so the expected path has to be
    // spelled just as the game builds it.
    const std::filesystem::path expected = temp.path() / "data" / ".." / "Screenshots" / "level_2.png";
    EXPECT_EQ(capture->files[0], expected);
    // The recording capture creates nothing on disk, so the folder was made by the game itself.
    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "Screenshots"));
}

}  // namespace
