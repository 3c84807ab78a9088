/*
 * Builds a small game scene in code, without content files, so that tests can drive the flow
 * controller through its menu and levels. The constructor turns each FlowLevel into a level
 * template in the catalogue, then fills the controller's references on an inactive holder node and
 * activates it last. Play then steps once to start everything, asks the flow for a level and steps
 * again. Tests reach the parts through the protected pointers, which the constructor sets.
 */
#pragma once

#include <memory>
#include <vector>

#include "game/GameTypes.h"
#include "game/economy/CurrencyData.h"
#include "game/flow/CrashStreakUI.h"
#include "game/flow/OrbitalCamera.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelListManager.h"
#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace testing_support {

/// One level of a flow fixture's catalogue.
struct FlowLevel {
    // Each `{}` in the fixture's default list takes these values, giving three levels of 3 moves
    // with a target of 2.
    int moves = 3;
    int target = 2;
    GameMode mode = GameMode::ERROR;
    LevelDifficulty difficulty = LevelDifficulty::EASY;
};

/// A game scene for the flow: the controller with its screens, labels and buttons,
/// a catalogue of bare level templates, the streak banner, an orbital camera and
/// the gold currency. Nothing has started until the first Step (which opens the menu).
class FlowFixture : public SceneFixture {
protected:
    explicit FlowFixture(std::vector<FlowLevel> levels = {{}, {}, {}}) {
        RegisterGameTypes(platform::TypeRegistry::Global());
        CreateNode("Camera").AddComponent<OrbitalCamera>();
        platform::Node& root = CreateNode("Game");
        catalogue = &CreateNode("Levels").AddComponent<LevelListManager>();
        for (std::size_t i = 0; i < levels.size(); ++i) {
            // Names count from 1 while the list counts from 0: entry 0 is "Level 1".
            auto tree = std::make_unique<platform::Node>("Level " + std::to_string(i + 1));
            auto& content = tree->AddComponent<LevelContent>();
            content.MoveCount = levels[i].moves;
            content.TargetCrash = levels[i].target;
            content.GameMode = levels[i].mode;
            LevelContentContainer entry;
            // The tree moves into a shared Template and is not placed in the scene here; the
            // catalogue holds it only as something to create levels from.
            entry.LevelContent = platform::TemplateRef<LevelContent>(std::make_shared<platform::Template>(std::move(tree)));
            entry.LevelDifficulty = levels[i].difficulty;
            catalogue->LevelList.push_back(std::move(entry));
        }
        catalogue->envList.push_back(&CreateNode("Env", &root));

        gold = std::make_shared<CurrencyData>();
        gold->currencyKey = "Gold";

        // Fields first, then the component: its creation step wires the buttons.
        holder = &CreateNode("FlowHolder", &root);
        // Must come before AddComponent: on an active node the controller's creation step would
        // run while its button fields are still unset.
        holder->SetActive(false);
        flow = &holder->AddComponent<UIManager>();
        flow->levelListManager = catalogue;
        flow->goldCurrency = gold;
        flow->skipLevelCost = 50;
        flow->LevelMenu = &CreateNode("Menu", holder);
        flow->GameScreen = &CreateNode("GameScreen", holder);
        flow->WinScreen = &CreateNode("WinScreen", holder);
        flow->LoseScreen = &CreateNode("LoseScreen", holder);
        // The result screens start hidden, while the menu and game screen are left active for the
        // flow to switch.
        flow->WinScreen->SetActive(false);
        flow->LoseScreen->SetActive(false);
        flow->crashCountText = &Label("Crashes");
        flow->MoveCountText = &Label("Moves");
        flow->levelText = &Label("LevelText");
        flow->failHeader = &Label("FailHeader");
        flow->difficultyLabel = &Label("Difficulty");
        flow->timer = &Label("Timer");
        flow->winText = &Label("WinText");
        flow->goldText = &Label("GoldText");
        flow->playText = &Label("PlayText");
        flow->undoCostText = &Label("UndoCost");
        flow->skipLevelCostText = &Label("SkipCost");
        flow->get = &ButtonNode("Get");
        flow->rvGet = &ButtonNode("RvGet");
        flow->skipLevel = &ButtonNode("Skip");
        flow->undoButton = &ButtonNode("Undo");
        flow->playButton = &ButtonNode("Play");
        flow->loseReplay = &ButtonNode("LoseReplay");
        flow->selectSkinButton = &ButtonNode("SelectSkin");
        // The group goes on the button's own node, so `undoButton` must already be assigned; the
        // same holds for `skipLevel` below.
        flow->undoGroup = &flow->undoButton->node().AddComponent<platform::CanvasGroup>();
        flow->skipGroup = &flow->skipLevel->node().AddComponent<platform::CanvasGroup>();
        flow->loseCrashCountText = &Label("LoseCrashCount");
        flow->undoRefusal = &CreateNode("UndoRefusal", holder).AddComponent<platform::CanvasGroup>();
        flow->undoRefusalText = &Label("UndoRefusalText");
        flow->skipRefusal = &CreateNode("SkipRefusal", holder).AddComponent<platform::CanvasGroup>();
        flow->skipRefusalText = &Label("SkipRefusalText");

        streak = &CreateNode("Streak", holder).AddComponent<CrashStreakUI>();
        streak->streaktext = &Label("Streak");
        streak->finalColor = platform::Color(1, 0.5f, 0, 1);
        // Releases the creation steps held back so far, so a new field that the controller wires
        // at creation has to be set above this line.
        holder->SetActive(true);
    }

    // Creates its node under `holder`, which must therefore be set first; the constructor's labels
    // stay inactive with it until the end.
    platform::Text& Label(const char* name) { return CreateNode(name, holder).AddComponent<platform::Text>(); }
    platform::Button& ButtonNode(const char* name) { return CreateNode(name, holder).AddComponent<platform::Button>(); }

    /// Opens the game (menu) and plays `level`.
    void Play(int level) {
        // The first step runs the start-ups, which open the menu; calling OnPlay before it would
        // let the menu open over the level.
        Step();
        flow->OnPlay(level);
        Step();
        // The message is only evaluated when the check fails, so `front()` is not called on an
        // empty list. Being an EXPECT, a failure is reported but the test goes on.
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }

    // The raw pointers refer to objects owned by the scene and are valid only as long as it lives.
    LevelListManager* catalogue = nullptr;
    UIManager* flow = nullptr;
    CrashStreakUI* streak = nullptr;
    platform::Node* holder = nullptr;
    // The same object is handed to the flow, so a test can look at or change the currency the flow
    // works with.
    std::shared_ptr<CurrencyData> gold;
};

}  // namespace testing_support
