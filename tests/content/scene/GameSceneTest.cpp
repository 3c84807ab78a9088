// The game scene as the scene tool writes it, on stand-in inputs (the fixture levels,
// bodies and a small car template in a temporary content folder): it loads, opens on
// the menu, plays, and reaches the win and lose screens through the flow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "game/GameTypes.h"
#include "game/economy/CurrencyData.h"
#include "game/economy/CustomizationButton.h"
#include "game/economy/CustomizationManager.h"
#include "game/economy/UICurrency.h"
#include "game/economy/UICurrencyAnimationController.h"
#include "game/flow/EscapeKey.h"
#include "game/flow/LevelButton.h"
#include "game/flow/LevelMusic.h"
#include "game/flow/OrbitalCamera.h"
#include "game/flow/PausePanel.h"
#include "game/flow/SettingsPanel.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelListManager.h"
#include "game/vehicles/CarWithAI.h"
#include "game/vehicles/TrafficController.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/DefaultContentFolder.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiClickSound.h"
#include "support/SceneFixture.h"
#include "support/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary content folder, runs the scene tool on it as a separate
// process, and then plays the scene that the tool wrote. Load ties this together: it runs the
// tool, instantiates scenes/Game.json into the fixture's scene and hands back the UIManager, from
// which the tests reach buttons, screens and the level. Loading alone advances nothing, so a test
// calls Step or StepSeconds before it checks what the game shows. Two tests work from outside
// instead: one takes inputs away and reads the tool's errors, the other runs the game program
// headless and reads its output. Both programs must be built first.
const fs::path kSource = CRASHROADS_SOURCE_DIR;
// The tool and the game are run from the build tree, so these paths have to follow the names and
// places the build gives the two programs.
const fs::path kTool = fs::path(CRASHROADS_BINARY_DIR) / "tools" / "crashroads-scene";
const fs::path kGame = fs::path(CRASHROADS_BINARY_DIR) / "crashroads";

// The ids tie the template together: splineFollower names the SplineFollower component by
// "follower", and rotateParent names the child node by "rotate". The vehicleMask of 256 is 1 << 8,
// which matches the layer 8 of the root node, so changing one means changing the other.
const char* const kCarTemplate = R"({
  "format": 1,
  "root": {
    "name": "Car",
    "layer": 8,
    "components": [
      {"type": "CarWithAI", "fields": {"vehicleMask": 256, "splineFollower": "follower", "rotateParent": "rotate"}},
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 1.5, 4]}},
      {"type": "Rigidbody", "fields": {"isKinematic": true}},
      {"type": "SplineFollower", "id": "follower"}
    ],
    "children": [{"name": "Rotate", "id": "rotate"}]
  }
})";

// Paths here are relative to the content folder. The order of the levels is what the tests count
// on: the level with index 0 is Level1.json, and index 2 carries HARD. Each level's environment is
// an index into the environments list, which has just the entry 0.
const char* const kCatalogue = R"({
  "environments": [{"name": "City", "general": "general/City.json", "scenery": "environments/City.json"}],
  "decorationIn": ["decoration/RoadWorks.json"],
  "decorationOut": ["decoration/Bus.json"],
  "cameraTemplate": "cameras/Camera.json",
  "levels": [
    {"file": "levels/Level1.json", "environment": 0, "difficulty": "EASY"},
    {"file": "levels/Level2.json", "environment": 0, "difficulty": "MEDIUM"},
    {"file": "levels/Level3.json", "environment": 0, "difficulty": "HARD"}
  ]
})";

// Creates the missing parent folders first, so the constructor can write into environments and
// decoration without having made them.
void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary that is destroyed at the end of this statement, so the text is
    // flushed and the file closed before the tool is started.
    std::ofstream(file, std::ios::binary) << text;
}

// Reads the bytes as they are, without newline translation, so that two runs of the tool can be
// compared exactly. A file that can't be opened gives an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GameSceneTest : public testing_support::SceneFixture {
protected:
    GameSceneTest() {
        // The scene file refers to components by type name, so the game's types are registered
        // before a test can instantiate it.
        RegisterGameTypes(platform::TypeRegistry::Global());
        // Four skins (the fixture levels' own body among them) and the truck.
        for (const char* body : {"Car", "Coupe", "Sedan", "Van"})
            fs::copy_file(kSource / "tests/fixtures/bodies/Car.json", content / "bodies" / (std::string(body) + ".json"));
        // The truck is kept apart from the four bodies above: the tests expect it as the TruckSkin
        // and not among the carSkins. With it the folder holds five bodies, which give four skins.
        fs::copy_file(kSource / "tests/fixtures/bodies/Truck.json", content / "bodies/Truck.json");
        // copy_file does not create folders, so bodies, levels and cameras must exist already; the
        // initializer of content makes them before this constructor's body runs.
        for (const char* level : {"Level1.json", "Level2.json", "Level3.json"})
            fs::copy_file(kSource / "tests/fixtures/levels" / level, content / "levels" / level);
        // Copying a directory without options creates the target and copies the files directly in
        // it, not those in subfolders. These are the built sounds, so the content build must have
        // run before these tests.
        fs::copy(fs::path(platform::DefaultContentFolder()) / "sounds", content / "sounds");
        WriteFile(content / "templates/Car.json", kCarTemplate);
        WriteFile(content / "environments/City.json",
                  R"({"format": 1, "root": {"name": "City", "children": [{"name": "Block"}]}})");
        WriteFile(content / "decoration/RoadWorks.json", R"({"format": 1, "root": {"name": "RoadWorks"}})");
        WriteFile(content / "decoration/Bus.json", R"({"format": 1, "root": {"name": "Bus"}})");
        // Written under levels, beside the level files it lists, and read by the tool as
        // levels/Catalogue.json.
        WriteFile(content / "levels/Catalogue.json", kCatalogue);
        fs::copy_file(kSource / "tests/fixtures/levels/PortraitCamera.json", content / "cameras/Camera.json");
    }

    /// Runs the tool on the stand-in folder; its exit status, stderr in `errors`.
    int RunTool(std::string* errors = nullptr) const {
        // The file lies beside the content folder, not in it, so it is no input to the tool. Each
        // run overwrites it, so the errors read back belong to the latest run alone.
        const fs::path err = temp.path() / "tool.err";
        // The quotes keep paths with spaces in one piece for the shell. Standard output is dropped
        // and just the error stream is kept.
        const std::string command = "\"" + kTool.string() + "\" --content \"" + content.string() + "\" > /dev/null 2> \"" +
                                    err.string() + "\"";
        const int status = std::system(command.c_str());
        if (errors) *errors = ReadFile(err);
        // This is the value std::system returns, which on POSIX is a wait status and not the bare
        // exit code. Callers should compare it with 0 and nothing else.
        return status;
    }

    // Runs the tool again on every call, so the scene matches the folder as it is now. A failing
    // tool is recorded by EXPECT and does not stop the test; a scene that can't be instantiated
    // gives nullptr. Callers therefore assert on the result before using it.
    UIManager* Load() {
        std::string errors;
        EXPECT_EQ(RunTool(&errors), 0) << errors;
        // Kept with the scene, as the game keeps it: Refs to pictures and sounds do not own them.
        assets = std::make_unique<platform::AssetDatabase>(content.string());
        if (!assets->Instantiate("scenes/Game.json", *scene)) return nullptr;
        return scene->FindFirstObjectOfType<UIManager>();
    }

    // Members are initialized in the order they are declared, and content is built from
    // temp.path(), so temp has to stay above it.
    testing_support::TempDataFolder temp;
    std::unique_ptr<platform::AssetDatabase> assets;
    fs::path content = [this] {
        const fs::path c = temp.path() / "content";
        // Makes the folders that the constructor's copy_file calls need. The others come into
        // being through WriteFile, the copy of the sounds, or the tool itself.
        for (const char* folder : {"bodies", "levels", "templates", "cameras"}) fs::create_directories(c / folder);
        return c;
    }();
};

// Checks two things on one scene: that the output is reproducible byte for byte, and that the
// references the tool saved resolve once loaded. A widget added to the UIManager belongs in the
// list below, or its wiring goes unchecked.
TEST_F(GameSceneTest, TheToolWritesTheSameSceneEachRunAndItOpensOnTheMenu) {
    ASSERT_TRUE(fs::exists(kTool)) << "build the crashroads-scene tool first";
    // The first of two runs. Load makes the second in the same folder, over the files this one
    // wrote, so earlier output must not change the result.
    ASSERT_EQ(RunTool(), 0);
    const std::string first = ReadFile(content / "scenes/Game.json");
    const std::string button = ReadFile(content / "templates/LevelButton.json");
    UIManager* flow = Load();
    // front() on an empty list would be undefined, so the message falls back to an empty text when
    // nothing was logged.
    ASSERT_NE(flow, nullptr) << (log.Errors().empty() ? "" : log.Errors().front());
    EXPECT_EQ(ReadFile(content / "scenes/Game.json"), first);
    EXPECT_EQ(ReadFile(content / "templates/LevelButton.json"), button);
    // The menu's texts and the level buttons are checked as they stand after the first step.
    Step();

    EXPECT_TRUE(flow->IsMenuActive());
    EXPECT_FALSE(flow->GameScreen->activeSelf());
    EXPECT_TRUE(TrafficController::IsInputsBlocked);
    EXPECT_EQ(flow->playText->text, "PLAY LEVEL 1");
    // Built from the last level down: level 1 is the last child.
    const platform::Node& list = *flow->levelButtonParent;
    // One child per catalogue level. The size is asserted because GetChild(2) and GetChild(0)
    // below rely on it.
    ASSERT_EQ(list.childCount(), 3u);
    const auto* level1 = list.GetChild(2)->GetComponent<LevelButton>();
    ASSERT_NE(level1, nullptr);
    EXPECT_EQ(level1->LevelText->text, "1");
    EXPECT_TRUE(level1->Button->interactable);
    EXPECT_EQ(level1->Image->sprite.get(), level1->current.get());
    // Child 0 is the last level, level 3, which a new player can't start yet.
    EXPECT_FALSE(list.GetChild(0)->GetComponent<LevelButton>()->Button->interactable);

    // Every screen and widget the flow drives is wired.
    const platform::Object* widgets[] = {
        flow->LevelMenu.get(), flow->GameScreen.get(), flow->WinScreen.get(), flow->LoseScreen.get(),
        flow->skinNotification.get(), flow->playButton.get(), flow->undoButton.get(), flow->replay.get(),
        flow->loseReplay.get(), flow->get.get(), flow->rvGet.get(), flow->skipLevel.get(), flow->menu.get(),
        flow->selectSkinButton.get(), flow->levelText.get(), flow->timer.get(), flow->goldText.get(),
        flow->failHeader.get(), flow->featureRatioText.get(), flow->featureName.get(), flow->undoCostText.get(),
        flow->difficultyLabel.get(), flow->skipLevelCostText.get(), flow->winText.get(), flow->crashCountText.get(),
        flow->MoveCountText.get(), flow->errorPanel.get(), flow->undoGroup.get(), flow->scrollRect.get(),
        flow->maskImage.get(), flow->back.get(), flow->frame.get(), flow->content.get(), flow->audioSource.get(),
        flow->winSound.get(), flow->startSound.get(), flow->coinSound.get(), flow->loseSound.get(),
        flow->clickSound.get(), flow->customizationManager.get(), flow->featureCaption.get(),
        flow->starTotalText.get()};
    // The loop reports an index and no name; count from 0 in the list above to find the widget.
    // For example, "widget 5" is playButton.
    for (std::size_t i = 0; i < std::size(widgets); ++i) EXPECT_NE(widgets[i], nullptr) << "widget " << i;
    EXPECT_EQ(flow->healths.size(), 3u);
    ASSERT_EQ(flow->winStars.size(), 3u);
    for (const auto& star : flow->winStars) EXPECT_NE(star.get(), nullptr);
    EXPECT_NE(level1->starsRow.get(), nullptr);
    EXPECT_EQ(level1->stars.size(), 3u);
    EXPECT_TRUE(flow->CarPrefab);
    // Asserted, not just expected, since the next line reads through it.
    ASSERT_NE(flow->goldCurrency, nullptr);
    EXPECT_NE(flow->goldCurrency->currencyImage, nullptr);

    CustomizationManager* skins = flow->customizationManager.get();
    EXPECT_EQ(skins->carSkins.size(), 4u) << "every body but the truck";
    EXPECT_TRUE(skins->TruckSkin);
    // Six is the least that makes buttons[5] valid. Four skins fill buttons 0 to 3, so index 5 is
    // certainly one without a body.
    ASSERT_GE(skins->buttons.size(), 6u);
    EXPECT_EQ(skins->buttons[0]->unlockLevel, 0);
    EXPECT_EQ(skins->buttons[5]->unlockLevel, -1) << "more buttons than bodies: the rest are still to come";
    // Three thresholds for four skins: the first skin is free at level 0 and so has no entry.
    ASSERT_EQ(flow->featureUnlockLevelIndexes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // The offset of one skips the free skin. With i = 0, button 1 shows carSkins[1] and opens
        // at featureUnlockLevelIndexes[0], so the win screen and the skins screen promise the same
        // skin at the same level.
        EXPECT_EQ(skins->buttons[i + 1]->unlockLevel, flow->featureUnlockLevelIndexes[i]);
        EXPECT_EQ(skins->buttons[i + 1]->CarSkin, skins->carSkins[i + 1]);
    }
    // The four body files are copies of one fixture, so these names can only come from the file
    // names. "Car" is left out as the free skin.
    EXPECT_EQ(flow->faeatureNames, (std::vector<std::string>{"Coupe", "Sedan", "Van"}));

    EXPECT_NE(UICurrencyAnimationController::Instance(), nullptr);
    EXPECT_NE(scene->FindFirstObjectOfType<UICurrency>(), nullptr);
    // Asserted first because the next check goes through the main camera to its node.
    ASSERT_NE(platform::Camera::main(), nullptr);
    EXPECT_NE(platform::Camera::main()->node().GetComponent<OrbitalCamera>(), nullptr);
    auto* traffic = scene->FindFirstObjectOfType<TrafficController>();
    ASSERT_NE(traffic, nullptr);
    EXPECT_TRUE(traffic->offScreenIndicator);
    const LevelListManager& catalogue = *flow->levelListManager;
    EXPECT_EQ(catalogue.LevelList.size(), 3u);
    // Index 2 is the third catalogue entry, whose text "HARD" must have become the enum value.
    EXPECT_EQ(catalogue.LevelList[2].LevelDifficulty, LevelDifficulty::HARD);
    ASSERT_EQ(catalogue.envList.size(), 1u);
    EXPECT_EQ(catalogue.envList[0]->name, "City");
    ASSERT_EQ(catalogue.detailListIn.size(), 1u);
    ASSERT_EQ(catalogue.detailListOut.size(), 1u);
    // The two kinds of decoration start out differently: the one listed under decorationIn is
    // saved inactive, the one under decorationOut active.
    EXPECT_FALSE(catalogue.detailListIn[0]->activeSelf());
    EXPECT_TRUE(catalogue.detailListOut[0]->activeSelf());
    // gtest evaluates the streamed message only when the check fails, so front() is reached only
    // with at least one error in the list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Both ways in must end in the same state, so the same checks run for each on a newly built scene.
TEST_F(GameSceneTest, ThePlayButtonAndTheFirstLevelButtonBothStartLevelOne) {
    for (bool usePlayButton : {true, false}) {
        SCOPED_TRACE(usePlayButton ? "play button" : "level button");
        // The engine holds on to the scene it was made with, so it goes first and is made last.
        // The old scene is also gone before Load replaces assets, whose pictures and sounds the
        // scene refers to without owning them. Statics are reset between the two scenes so that
        // the second pass does not inherit the level the first one started.
        engine.reset();
        scene.reset();
        platform::Statics::ResetAll();
        scene = std::make_unique<platform::Scene>();
        engine = std::make_unique<platform::Engine>(*scene);
        UIManager* flow = Load();
        ASSERT_NE(flow, nullptr);
        Step();
        // Child 2 is level 1, since the list is built from the last level down.
        platform::Button* button = usePlayButton
                                       ? flow->playButton.get()
                                       : flow->levelButtonParent->GetChild(2)->GetComponent<LevelButton>()->Button.get();
        ASSERT_TRUE(button->Click());
        Step();
        EXPECT_FALSE(flow->IsMenuActive());
        EXPECT_TRUE(flow->GameScreen->activeSelf());
        // CurrentLevel counts from 0 while the names and texts count from 1, so index 0 goes with
        // "Level 1" and "LEVEL 1".
        EXPECT_EQ(UIManager::CurrentLevel, 0);
        ASSERT_NE(flow->levelContent.get(), nullptr);
        EXPECT_EQ(flow->levelContent->node().name, "Level 1");
        EXPECT_EQ(flow->levelText->text, "LEVEL 1");
        // Two moves and one crash needed are the values of the Level1.json fixture; a change there
        // has to be followed here.
        EXPECT_EQ(flow->MoveCountText->text, "2");
        EXPECT_EQ(flow->crashCountText->text, "0/1");
        EXPECT_FALSE(TrafficController::IsInputsBlocked);
        // The log is not cleared between the passes, so an error from the first one would show up
        // in the second as well.
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }
}

// Returns the first car whose node has this name, or nullptr. The names come from the level
// fixtures, so the lookup only makes sense after a level has been started.
CarWithAI* CarNamed(platform::Scene& scene, const std::string& name) {
    for (CarWithAI* car : scene.FindObjectsOfType<CarWithAI>())
        if (car->node().name == name) return car;
    return nullptr;
}

// Plays level 1 to its end by steps of game time: start, tap, crash, win screen, gold, next level.
// The durations are chosen for the fixture level, so changing its cars or the screens' animations
// may call for other values.
TEST_F(GameSceneTest, AWonLevelShowsTheWinScreenAndItsGoldLeadsToTheNextLevel) {
    UIManager* flow = Load();
    ASSERT_NE(flow, nullptr);
    Step();
    flow->playButton->Click();
    StepSeconds(0.9);
    CarWithAI* waiting = CarNamed(*scene, "Waiting");
    ASSERT_NE(waiting, nullptr);
    waiting->OnTap();  // sends it into Cruiser: the one crash the level needs
    // Long enough for the crash, the end of the level and the win screen's progress bar; the get
    // button is shown once the bar has finished.
    StepSeconds(5);
    ASSERT_TRUE(UIManager::IsLevelEnded);
    EXPECT_TRUE(flow->WinScreen->activeSelf());
    EXPECT_FALSE(flow->GameScreen->activeSelf());
    EXPECT_EQ(flow->winText->text, "Level 1 Complete!");
    // Car is the free skin, so the first feature to work towards is the second body, Coupe.
    EXPECT_EQ(flow->featureName->text, "Coupe");
    EXPECT_TRUE(flow->get->node().activeSelf()) << "the bar has finished";
    ASSERT_TRUE(flow->get->Click());
    // The click does not switch levels at once. After this time the win screen must be closed, the
    // gold counted and level 2 started.
    StepSeconds(2.7);
    EXPECT_FALSE(flow->WinScreen->activeSelf());
    // Index 1 is level 2, in agreement with the "LEVEL 2" below. The amount of 100 is all from
    // this win, as a new player starts with none.
    EXPECT_EQ(UIManager::CurrentLevel, 1);
    EXPECT_EQ(UIManager::LastReachedLevel(), 1);
    EXPECT_EQ(flow->goldCurrency->Amount(), 100);
    EXPECT_EQ(flow->levelText->text, "LEVEL 2");
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Starts level 2 by its index, without going through a button, then spends its single move on a
// tap that cannot bring three crashes.
TEST_F(GameSceneTest, ALevelOutOfMovesShowsTheLoseScreenAndItsReplayStartsItAgain) {
    UIManager* flow = Load();
    ASSERT_NE(flow, nullptr);
    Step();
    flow->OnPlay(1);  // one move, three crashes needed
    StepSeconds(1.5);
    CarWithAI* cruiser = CarNamed(*scene, "Cruiser");
    ASSERT_NE(cruiser, nullptr);
    cruiser->OnTap();
    // Read without a step in between: the tap itself must use up the move.
    ASSERT_EQ(flow->MoveCount, 0);
    // Running out of moves need not end the level on the spot, so the test lets nine seconds of
    // play pass before it looks for the lose screen.
    StepSeconds(9);
    EXPECT_TRUE(flow->LoseScreen->activeSelf());
    EXPECT_FALSE(flow->GameScreen->activeSelf());
    EXPECT_EQ(flow->failHeader->text, "OUT OF MOVE");
    EXPECT_EQ(flow->skipLevelCostText->text, "50");
    EXPECT_FALSE(flow->skipLevel->interactable) << "no gold on a fresh install";
    ASSERT_TRUE(flow->loseReplay->Click());
    Step();
    EXPECT_FALSE(flow->LoseScreen->activeSelf());
    // The replay gives back the one move and stays on the same level, index 1.
    EXPECT_EQ(flow->MoveCount, 1);
    EXPECT_EQ(flow->levelText->text, "LEVEL 2");
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Takes away one input at a time and expects the tool to fail and to name the file by its path
// relative to the content folder.
TEST_F(GameSceneTest, AMissingInputStopsTheToolWithItsName) {
    const char* const inputs[] = {"levels/Catalogue.json", "templates/Car.json", "bodies/Truck.json",
                                  "sounds/Win.wav", "levels/Level2.json", "environments/City.json",
                                  "cameras/Camera.json"};
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        const fs::path file = content / input;
        // The file is moved out of the content folder altogether, so a tool that lists a folder
        // can't come upon it under another name.
        const fs::path kept = temp.path() / "kept";
        fs::rename(file, kept);
        std::string errors;
        // These are EXPECT checks on purpose of the order: an ASSERT would leave the test before
        // the rename below puts the file back for the next round.
        EXPECT_NE(RunTool(&errors), 0);
        EXPECT_NE(errors.find(input), std::string::npos) << errors;
        fs::rename(kept, file);
    }
    // Only the truck: no skin for the ordinary cars.
    for (const char* body : {"Car", "Coupe", "Sedan", "Van"}) fs::remove(content / "bodies" / (std::string(body) + ".json"));
    std::string errors;
    // By now every input from the loop is back in place, the truck too, so the error can only be
    // about the missing skins.
    EXPECT_NE(RunTool(&errors), 0);
    EXPECT_NE(errors.find("no car body other than the truck"), std::string::npos) << errors;
}

// Runs the real program, with the frame count to end it, because std::system waits until the game
// exits. The data folder is a new one under temp, so saved progress from elsewhere can't change
// "PLAY LEVEL 1".
TEST_F(GameSceneTest, TheHeadlessGameOpensTheContentsSceneOnTheMenu) {
    ASSERT_EQ(RunTool(), 0);
    const fs::path out = temp.path() / "run.out";
    const fs::path data = temp.path() / "data";
    // The redirection of stderr follows that of stdout, so both streams end up in run.out and a
    // failure message shows everything the game printed.
    const std::string command = "\"" + kGame.string() + "\" --headless --frames 30 --content \"" + content.string() +
                                "\" --data \"" + data.string() + "\" > \"" + out.string() + "\" 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(out);
    const std::string text = ReadFile(out);
    EXPECT_NE(text.find("menu: PLAY LEVEL 1"), std::string::npos) << text;
    EXPECT_NE(text.find("start: LEVEL 1"), std::string::npos) << text;
}

}  // namespace

namespace {

// Finds a button by its node's name below root, for buttons that no field of the flow points to.
// It returns nullptr when there is none, so the names passed in must match those the tool writes.
platform::Button* ButtonNamed(platform::Node& root, const std::string& name) {
    for (platform::Button* button : root.GetComponentsInChildren<platform::Button>(true))
        if (button->node().name == name) return button;
    return nullptr;
}

// One scene goes through a fixed series of presses, and each check depends on the state the
// earlier ones left. Each Press must undo just one thing and report which.
TEST_F(GameSceneTest, ThePauseAndSettingsPanelsAreWiredAndEscapeStepsBackThroughThem) {
    UIManager* flow = Load();
    ASSERT_NE(flow, nullptr);
    Step();
    auto* escape = scene->FindFirstObjectOfType<EscapeKey>();
    auto* pause = scene->FindFirstObjectOfType<PausePanel>();
    auto* settings = scene->FindFirstObjectOfType<SettingsPanel>();
    // Asserted together, since each of the three is used through its pointer from here on.
    ASSERT_TRUE(escape && pause && settings);
    EXPECT_FALSE(pause->IsOpen());
    EXPECT_FALSE(settings->IsOpen());

    // The menu: settings opens from its button, Escape closes it; so for the skins screen.
    ASSERT_TRUE(settings->openButton->Click());
    EXPECT_TRUE(settings->IsOpen());
    // Each switch reaches its operation through the saved scene, the quality's too.
    ASSERT_TRUE(settings->qualityButton && settings->qualityText);
    EXPECT_EQ(settings->qualityText->text, "QUALITY: HIGH");
    ASSERT_TRUE(settings->qualityButton->Click());
    // The text must change with the click itself; no step runs in between.
    EXPECT_EQ(settings->qualityText->text, "QUALITY: LOW");
    // The menu's music plays until its switch stops it; every press clicks.
    auto* music = scene->FindFirstObjectOfType<LevelMusic>();
    ASSERT_TRUE(music && music->audioSource && music->menuMusic);
    // One track per catalogue environment. The fixture has only City, and its track is
    // MusicCity.wav.
    ASSERT_EQ(music->environmentMusic.size(), 1u);
    EXPECT_EQ(music->environmentMusic[0]->path, "sounds/MusicCity.wav");
    EXPECT_EQ(platform::UiClickSound::clip(), flow->clickSound.get());
    EXPECT_TRUE(music->audioSource->isPlaying());
    ASSERT_TRUE(settings->musicButton && settings->musicText);
    EXPECT_EQ(settings->musicText->text, "MUSIC: ON");
    ASSERT_TRUE(settings->musicButton->Click());
    EXPECT_EQ(settings->musicText->text, "MUSIC: OFF");
    // It was playing a few lines above, so the silence here is the work of the switch.
    EXPECT_FALSE(music->audioSource->isPlaying());
    EXPECT_EQ(escape->Press(), EscapeKey::Action::ClosedSettings);
    ASSERT_TRUE(ButtonNamed(*flow->LevelMenu, "Skins")->Click());
    EXPECT_EQ(escape->Press(), EscapeKey::Action::ClosedSkins);
    // With settings and skins both closed the menu is the bottom, and a further press finds
    // nothing to close.
    EXPECT_EQ(escape->Press(), EscapeKey::Action::None);

    // A level: the pause button holds it; the panel's menu button leaves it for the menu.
    flow->playButton->Click();
    Step();
    ASSERT_TRUE(ButtonNamed(*flow->GameScreen, "PauseButton")->Click());
    EXPECT_TRUE(pause->IsOpen());
    // The flow and the pause panel must share one button; a second button would close the panel
    // without leaving the level, or the other way round.
    EXPECT_EQ(flow->menu.get(), pause->menuButton.get());
    ASSERT_TRUE(pause->menuButton->Click());
    EXPECT_FALSE(pause->IsOpen());
    EXPECT_TRUE(flow->IsMenuActive());
    // Leaving for the menu has to drop the level and block the car input again, as it was before
    // play.
    EXPECT_EQ(flow->levelContent.get(), nullptr);
    EXPECT_TRUE(TrafficController::IsInputsBlocked);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace

namespace {

// Compares the screen rectangles of the caption and the number on one level button. The caption is
// aligned to its right edge and the number to its left, so a second digit grows away from the
// caption.
TEST_F(GameSceneTest, ALevelButtonsCaptionEndsBeforeItsNumberSoTwoDigitsDoNotCrowdIt) {
    UIManager* flow = Load();
    ASSERT_NE(flow, nullptr);
    Step(2);
    LevelButton* button = flow->levelButtonParent->GetChild(0)->GetComponent<LevelButton>();
    ASSERT_NE(button, nullptr);
    platform::Text* caption = nullptr;
    // Matches by node name, as the button has several texts and no field for this one. The last
    // match would win.
    for (platform::Text* text : button->node().GetComponentsInChildren<platform::Text>())
        if (text->node().name == "Caption") caption = text;
    ASSERT_NE(caption, nullptr);
    const platform::Rect words = caption->node().GetComponent<platform::RectTransform>()->screenRect();
    const platform::Rect number = button->LevelText->node().GetComponent<platform::RectTransform>()->screenRect();
    EXPECT_EQ(caption->alignment, platform::Text::Alignment::MiddleRight);
    EXPECT_EQ(button->LevelText->alignment, platform::Text::Alignment::MiddleLeft);
    EXPECT_LT(words.x + words.width, number.x) << "the number starts right of the caption's end";
    const platform::Rect whole = button->node().GetComponent<platform::RectTransform>()->screenRect();
    // Measures from the number's left edge to the button's right edge. At 1.2 times the number's
    // height this allows 0.6 of the height per digit: a number 50 high needs more than 60 of
    // width.
    EXPECT_GT(whole.x + whole.width - number.x, number.height * 1.2f) << "room for two digits";
}

}  // namespace
