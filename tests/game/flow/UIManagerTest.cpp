/*
 * Plays levels from the menu to the end screen and on to the next level, and checks undo, skip,
 * saved progress, the countdown and analytics events on the way. A test starts a level with Play
 * or OnPlay, acts through flow, streak, gold or a button, and reads the outcome from labels,
 * active nodes and UIManager's static state. End screens open after a delay, so time must be
 * stepped past it before they can be checked. Progress, gold and time scale outlast a single
 * level, so looped cases set again whichever of them they depend on.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "game/economy/SaveService.h"
#include "game/services/SDKManager.h"
#include "game/tutorial/CarTutorial.h"
#include "game/vehicles/TrafficController.h"
#include "platform/core/Time.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/MemoryAnalyticsSdk.h"
#include "platform/services/Services.h"
#include "support/BrokenStore.h"
#include "support/FlowFixture.h"

namespace {

using testing_support::FlowLevel;

class UIManagerTest : public testing_support::FlowFixture {
protected:
    using FlowFixture::FlowFixture;

    bool LoseShown() const { return flow->LoseScreen->activeSelf(); }
    bool WinShown() const { return flow->WinScreen->activeSelf(); }
};

// Levels are counted from 0 in code and from 1 on labels, so OnPlay(1) must show LEVEL 2.
TEST_F(UIManagerTest, StartUpOpensTheMenuAndPlayStartsTheLevelWithItsCountersAndLabels) {
    catalogue->LevelList[1].LevelDifficulty = LevelDifficulty::HARD;
    Step();
    EXPECT_TRUE(flow->IsMenuActive());
    EXPECT_TRUE(TrafficController::IsInputsBlocked);
    EXPECT_EQ(flow->playText->text, "PLAY LEVEL 1");

    flow->OnPlay(1);
    EXPECT_FALSE(flow->IsMenuActive());
    EXPECT_TRUE(flow->GameScreen->activeSelf());
    EXPECT_FALSE(TrafficController::IsInputsBlocked);
    EXPECT_EQ(UIManager::CurrentLevel, 1);
    EXPECT_EQ(flow->MoveCount, 3);
    EXPECT_EQ(flow->MoveCountText->text, "3");
    EXPECT_EQ(flow->crashCountText->text, "0/2");
    EXPECT_EQ(flow->levelText->text, "LEVEL 2");
    EXPECT_EQ(flow->difficultyLabel->text, "HARD");
    EXPECT_TRUE(log.Contains("HARD"));
    EXPECT_EQ(flow->levelContent.get(), LevelContent::Instance());
    EXPECT_EQ(streak->currentCount, 0);
    EXPECT_FLOAT_EQ(streak->lastTapTime, platform::Time::time());

    // Level 0 has an empty difficulty label, so playing it straight after the HARD one also shows
    // that the old text is cleared.
    flow->OnPlay(0);
    EXPECT_EQ(flow->difficultyLabel->text, "");
}

TEST_F(UIManagerTest, TheSecondCrashWinsAtOnceWithMovesLeftAndTheWinScreenFollows) {
    Play(0);
    flow->UseMove();
    streak->AddCrash();
    EXPECT_FALSE(UIManager::IsLevelEnded);
    int ends = 0;
    UIManager::OnLevelEnd.Add([&] { ++ends; });
    // The second crash reaches the target of 2 inside AddCrash itself, so the end is checked
    // without stepping a frame.
    streak->AddCrash();
    EXPECT_TRUE(UIManager::IsLevelEnded);
    EXPECT_TRUE(TrafficController::IsInputsBlocked);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(flow->crashCountText->text, "2/2");

    streak->AddCrash();  // a later crash neither ends the level again nor loses it
    EXPECT_EQ(ends, 1);
    // The texts are filled within 2.05 s of the win, before the screen is visible; at 2.05 + 1.0 =
    // 3.05 s the screen has replaced the game screen.
    StepSeconds(2.05);
    EXPECT_EQ(flow->winText->text, "Level 1 Complete!");
    EXPECT_EQ(flow->goldText->text, "100");
    EXPECT_FALSE(WinShown());
    StepSeconds(1.0);
    EXPECT_TRUE(WinShown());
    EXPECT_FALSE(flow->GameScreen->activeSelf());
    EXPECT_FALSE(LoseShown());
}

TEST_F(UIManagerTest, ACrashThreeSecondsAfterTheLastMoveWinsAndTheOutOfMovesCheckThenDoesNothing) {
    Play(0);
    // Spending the third and last move starts looseTween, the delayed check that would lose the
    // level if the target were still missed.
    for (int i = 0; i < 3; ++i) flow->UseMove();
    EXPECT_TRUE(flow->looseTween.IsActive());
    streak->AddCrash();
    StepSeconds(3);
    streak->AddCrash();
    EXPECT_TRUE(UIManager::IsLevelEnded);
    // This is 3 + 4 = 7 s after the last move, past the 6 s at which the lose screen would open,
    // and 4 s after the win, past the 3 s its screen needs.
    StepSeconds(4);
    EXPECT_FALSE(flow->looseTween.IsActive());
    EXPECT_FALSE(LoseShown());
    EXPECT_TRUE(WinShown());
}

TEST_F(UIManagerTest, TheLastMoveWithoutACrashShowsOutOfMoveSixSecondsAfterTheTapInRealTime) {
    Play(0);
    flow->skipLevelCost = 50;
    gold->SetAmount(49);
    flow->OnCrash();
    for (int i = 0; i < 3; ++i) flow->UseMove();
    platform::Time::setTimeScale(0);  // the grace and the screen delay go on while the game is frozen
    // 5.9 s and then 6.1 s bracket the six seconds between the last move and the lose screen.
    StepSeconds(5.9);
    EXPECT_FALSE(LoseShown());
    StepSeconds(0.2);
    EXPECT_TRUE(LoseShown());
    EXPECT_FALSE(flow->GameScreen->activeSelf());
    EXPECT_EQ(flow->failHeader->text, "OUT OF MOVE");
    EXPECT_EQ(flow->loseCrashCountText->text, "CRASHES 1/2") << "how far the level got";
    EXPECT_EQ(flow->skipLevelCostText->text, "50");
    EXPECT_FALSE(flow->skipLevel->interactable);
    EXPECT_FALSE(flow->lastEndScreenTween.IsActive());
}

TEST_F(UIManagerTest, ReachingTheTargetDuringTheCarTutorialDoesNotWin) {
    Play(0);
    CarTutorial::IsCarTutorialActive = true;
    streak->AddCrash();
    streak->AddCrash();
    EXPECT_FALSE(UIManager::IsLevelEnded);
    EXPECT_EQ(flow->CrashCount, 2);
}

TEST_F(UIManagerTest, WinAndLoseAreIgnoredWhileTheMenuIsOpen) {
    Play(0);
    flow->Menu();
    flow->Win();
    flow->Lose();
    EXPECT_FALSE(UIManager::IsLevelEnded);
}

TEST_F(UIManagerTest, ReplayCancelsAPendingLoseScreenAndStartsAFreshCopy) {
    Play(0);
    platform::Ref<LevelContent> first = flow->levelContent;
    flow->Lose();
    flow->Replay();
    EXPECT_FALSE(UIManager::IsLevelEnded);
    // After one frame the old copy must be gone, and its removal must not have cleared the
    // Instance that now belongs to the new one.
    Step();
    EXPECT_EQ(LevelContent::Instance(), flow->levelContent.get());
    EXPECT_FALSE(first);
    EXPECT_TRUE(flow->levelContent);
    // Two seconds is longer than the delay between Lose and its screen, so a tween that survived
    // the replay would show by now.
    StepSeconds(2);
    EXPECT_FALSE(LoseShown());
}

TEST_F(UIManagerTest, TheGoldButtonPaysAndContinuesTwoAndAHalfSecondsLater) {
    Play(0);
    streak->AddCrash();
    streak->AddCrash();
    // At 3.1 s the win screen is open with the collect button hidden; at 4.3 s the bar has
    // finished and the button is there.
    StepSeconds(3.1);
    EXPECT_FALSE(flow->get->node().activeSelf());  // only once the feature bar has moved
    StepSeconds(1.2);
    ASSERT_TRUE(flow->get->node().activeSelf());
    flow->get->Click();
    // The gold is paid on the click itself, while the level changes later: not yet after 2.4 s,
    // but by 2.6 s.
    EXPECT_EQ(gold->Amount(), 100);
    StepSeconds(2.4);
    EXPECT_EQ(UIManager::CurrentLevel, 0);
    StepSeconds(0.2);
    EXPECT_FALSE(WinShown());
    EXPECT_EQ(UIManager::CurrentLevel, 1);
    EXPECT_EQ(UIManager::LastReachedLevel(), 1);
    EXPECT_EQ(platform::Services::store().GetString("saveData.LastReachedLevel"), "1");
}

// One row of the advance table, with zero-based level indexes: skip chooses losing and paying to
// skip instead of winning, startsNext is the level that runs afterwards and storedAfter the
// furthest level kept.
struct AdvanceCase {
    const char* name;
    int played;
    bool skip;
    int startsNext;
    int storedAfter;
};

TEST_F(UIManagerTest, AdvanceRulesForTenLevelsWithLastReachedLevelSeven) {
    // Winning level 2 returns to the furthest level, 7, but skipping it leads to the level right
    // after, 3. Passing level 7 moves the furthest to 8 either way, and level 9 repeats because
    // there is no index 10. The stored value does not fall when an earlier level is replayed.
    const AdvanceCase cases[] = {
        {"win an earlier level", 2, false, 7, 7}, {"skip an earlier level", 2, true, 3, 7},
        {"win the furthest", 7, false, 8, 8},     {"skip the furthest", 7, true, 8, 8},
        {"win the last", 9, false, 9, 9},         {"skip the last", 9, true, 9, 9},
    };
    // The fixture has three levels; seven copies of the first bring the list to ten, indexes 0 to
    // 9.
    for (int i = 3; i < 10; ++i) catalogue->LevelList.push_back(catalogue->LevelList[0]);
    Step();
    for (const AdvanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        UIManager::SetLastReachedLevel(c.played == 9 ? 9 : 7);
        gold->SetAmount(100);
        flow->OnPlay(c.played);
        if (c.skip) {
            flow->Lose();
            StepSeconds(1.1);
            flow->skipLevel->Click();
            EXPECT_EQ(gold->Amount(), 50);
        } else {
            flow->Win();
            flow->Continue();
        }
        EXPECT_EQ(UIManager::CurrentLevel, c.startsNext);
        EXPECT_EQ(UIManager::LastReachedLevel(), c.storedAfter);
        // An end screen still scheduled by this case must not open during the next one.
        flow->lastEndScreenTween.Kill();
    }
}

TEST_F(UIManagerTest, ALevelThatCannotBeCreatedGoesBackToTheMenuWithTapsBlocked) {
    Play(0);
    flow->UseMove();
    streak->AddCrash();
    log.Clear();
    flow->CreateGame(7);  // the catalogue has three levels
    EXPECT_FALSE(log.Errors().empty());
    EXPECT_TRUE(flow->IsMenuActive());
    EXPECT_FALSE(flow->GameScreen->activeSelf());
    EXPECT_TRUE(TrafficController::IsInputsBlocked);
    EXPECT_FALSE(flow->levelContent);
    EXPECT_EQ(flow->MoveCount, 0);
    EXPECT_EQ(flow->CrashCount, 0);
    // The old level's out-of-moves check cannot end anything later either.
    StepSeconds(7);
    EXPECT_FALSE(flow->LoseScreen->activeSelf());
}

TEST_F(UIManagerTest, ASavedFurthestLevelBeyondTheCatalogueReadsAsTheLastLevelAndIsKept) {
    // Each pair is the saved value and what reading it gives: 40 is held to 2, the last of three
    // levels, and -3 to 0. The store keeps the number as saved, since the limit is applied on
    // reading and not on writing.
    const std::pair<int, int> cases[] = {{40, 2}, {2, 2}, {1, 1}, {-3, 0}};
    for (const auto& [saved, read] : cases) {
        UIManager::SetLastReachedLevel(saved);
        EXPECT_EQ(UIManager::LastReachedLevel(), read) << saved;
        EXPECT_EQ(platform::Services::store().GetString("saveData.LastReachedLevel"), std::to_string(saved));
    }
    // The play button then starts the last level, not an empty screen.
    UIManager::SetLastReachedLevel(40);
    Step();
    EXPECT_EQ(flow->playText->text, "PLAY LEVEL 3");
    flow->playButton->Click();
    EXPECT_EQ(UIManager::CurrentLevel, 2);
    EXPECT_TRUE(flow->levelContent);
    EXPECT_FALSE(TrafficController::IsInputsBlocked);
}

TEST_F(UIManagerTest, UndoWithNothingToTakeBackCostsNothingAndSpentHealthsCloseIt) {
    for (int i = 0; i < 3; ++i) {
        platform::Node& health = CreateNode("Health", holder);
        CreateNode("Lost", &health).SetActive(false);
        flow->healths.emplace_back(&health);
    }
    gold->SetAmount(100);
    Play(0);
    flow->undoButton->Click();
    EXPECT_EQ(gold->Amount(), 100) << "no move made yet";
    EXPECT_FALSE(flow->IsUndoPending());
    // With no undo pending the call returns false and leaves the frame callback unused, which
    // FAIL() inside it enforces.
    EXPECT_FALSE(flow->ServicePendingUndo([](float) { FAIL() << "no frame runs without an undo"; }, 1.0f / 60));
    EXPECT_TRUE(flow->undoButton->interactable);

    // Each undo marks one health; with all three marked the button closes.
    for (int errors = 1; errors <= 3; ++errors) {
        // The count is set by hand instead of making real undos, so both update calls are needed
        // to bring the marks and the button in line with it.
        flow->ErrorCount = errors;
        flow->UpdateErrorCount();
        flow->UpdateUndoButton();
        EXPECT_TRUE(flow->healths[static_cast<std::size_t>(errors - 1)]->GetChild(0)->activeSelf());
        EXPECT_EQ(flow->undoButton->interactable, errors < 3) << errors;
    }
    EXPECT_FLOAT_EQ(flow->undoGroup->alpha, 0.6f);
    // A new level starts with every health.
    flow->OnPlay(1);
    EXPECT_EQ(flow->ErrorCount, 0);
    EXPECT_FALSE(flow->healths[0]->GetChild(0)->activeSelf());
    EXPECT_TRUE(flow->undoButton->interactable);
}

// With a save that cannot be written the game goes on with what it meant to store.
TEST_F(UIManagerTest, AWonLevelLeadsToTheNextOneWhileTheSaveCannotBeWritten) {
    auto broken = std::make_shared<testing_support::BrokenStore>();
    platform::Services::SetStore(broken);
    Step();
    flow->OnPlay(0);
    // Each win must move both levels on by one, 0 to 1 and then 1 to 2, from values held in
    // memory, as the last check finds the store empty.
    for (int next : {1, 2}) {
        flow->Win();
        flow->Continue();
        EXPECT_EQ(UIManager::CurrentLevel, next);
        EXPECT_EQ(UIManager::LastReachedLevel(), next);
        flow->lastEndScreenTween.Kill();
    }
    EXPECT_TRUE(broken->entries().empty());
}

// Prices are content: the most negative one has no int negation.
TEST_F(UIManagerTest, SkippingWithAPriceAtTheIntLimitsKeepsGoldInRange) {
    // For the lowest price, 100 - min would be 100 + 2147483648, beyond int, so gold stops at the
    // maximum. For the highest, 100 - 2147483647 = -2147483547 fits and is stored as it is.
    const std::pair<int, int> cases[] = {{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()},
                                         {std::numeric_limits<int>::max(), 100 - std::numeric_limits<int>::max()}};
    Step();
    for (const auto& [price, after] : cases) {
        SCOPED_TRACE(price);
        flow->skipLevelCost = price;
        gold->SetAmount(100);
        flow->OnPlay(0);
        flow->Lose();
        StepSeconds(1.1);
        // Called directly, not through the button, which is disabled when gold is short; the price
        // is then taken even below zero.
        flow->SkipLevel();
        EXPECT_EQ(gold->Amount(), after);
    }
}

TEST_F(UIManagerTest, TimerTextShowsWholeMinutesAndSeconds) {
    // Fractions are dropped, not rounded: 75.5 s is 1 minute and 15 whole seconds, and 9.99 s
    // stays at 00:09.
    const std::pair<float, const char*> cases[] = {{75.5f, "01:15"}, {9.99f, "00:09"}, {0, "00:00"}, {600, "10:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(UIManager::TimerText(seconds), text) << seconds;
}

TEST_F(UIManagerTest, UndoAndSkipAreDimmedAndDisabledWithTheirPriceInRedWhenGoldIsShort) {
    // Taken before a price can turn red. The skip price is compared with it too, so both labels
    // must start in the same colour.
    const platform::Color own = flow->undoCostText->color;
    const std::pair<int, bool> cases[] = {{19, false}, {20, true}, {49, false}, {50, true}};
    for (const auto& [amount, enough] : cases) {
        gold->SetAmount(amount);
        // Undo costs 20, the skip 50: each case is one button's edge.
        const bool skip = amount >= 49;
        if (!skip) {
            flow->UpdateUndoButton();
        } else {
            Play(0);
            flow->Lose();
            StepSeconds(1.1);
        }
        platform::Button& button = skip ? *flow->skipLevel : *flow->undoButton;
        platform::CanvasGroup& group = skip ? *flow->skipGroup : *flow->undoGroup;
        platform::Text& price = skip ? *flow->skipLevelCostText : *flow->undoCostText;
        EXPECT_EQ(button.interactable, enough) << amount;
        EXPECT_FLOAT_EQ(group.alpha, enough ? 1.0f : 0.6f) << amount;
        EXPECT_EQ(price.text, skip ? "50" : "20");
        EXPECT_EQ(price.color == own, enough) << amount << ": red while short";
    }
}

TEST_F(UIManagerTest, AClosedUndoOrSkipSaysWhyWhenPressedAndSpendsNothing) {
    for (int i = 0; i < 3; ++i) flow->healths.emplace_back(&CreateNode("Health", holder));
    struct Case {
        const char* name;
        int gold;
        bool allUndosUsed;
        bool skip;
        const char* why;
    };
    const Case cases[] = {{"undo without gold", 19, false, false, "NOT ENOUGH GOLD: NEED 20"},
                          {"undo with every heart marked", 100, true, false, "NO UNDOS LEFT IN THIS LEVEL"},
                          {"skip without gold", 49, false, true, "NOT ENOUGH GOLD: NEED 50"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gold->SetAmount(c.gold);
        Play(0);
        // Set after Play, because starting a level puts the count back to 0.
        flow->ErrorCount = c.allUndosUsed ? 3 : 0;
        flow->UpdateUndoButton();
        if (c.skip) {
            flow->Lose();
            StepSeconds(1.1);
        }
        platform::Button& button = c.skip ? *flow->skipLevel : *flow->undoButton;
        platform::CanvasGroup& note = c.skip ? *flow->skipRefusal : *flow->undoRefusal;
        platform::Text& why = c.skip ? *flow->skipRefusalText : *flow->undoRefusalText;
        // The resting place: the button must have left it 0.1 s into the refusal and be back at
        // exactly this spot after 2.1 s.
        const glm::vec3 place = button.node().localPosition();
        // The game frozen (a tutorial, the lose screen): the note and the shake run in real time.
        platform::Time::setTimeScale(0);
        ASSERT_TRUE(button.Refuse());
        StepSeconds(0.1);
        EXPECT_TRUE(note.node().activeSelf());
        EXPECT_EQ(why.text, c.why);
        EXPECT_NE(button.node().localPosition(), place) << "the button shakes";
        EXPECT_EQ(gold->Amount(), c.gold) << "nothing spent";
        EXPECT_FALSE(flow->IsUndoPending());
        EXPECT_EQ(flow->LoseScreen->activeSelf(), c.skip) << "the lose screen stays";
        StepSeconds(2);
        EXPECT_FALSE(note.node().activeSelf()) << "gone after a moment";
        EXPECT_EQ(button.node().localPosition(), place);
        platform::Time::setTimeScale(1);
        flow->LoseScreen->SetActive(false);
        flow->Replay();
    }
}

TEST_F(UIManagerTest, DifficultyMultipliers) {
    EXPECT_EQ(UIManager::DifficultyMultiplier(LevelDifficulty::EASY), 2.0f);
    EXPECT_EQ(UIManager::DifficultyMultiplier(LevelDifficulty::MEDIUM), 1.5f);
    EXPECT_EQ(UIManager::DifficultyMultiplier(LevelDifficulty::HARD), 1.0f);
    EXPECT_EQ(UIManager::DifficultyMultiplier(LevelDifficulty::SUPER_EASY), 3.0f);
    EXPECT_EQ(UIManager::DifficultyMultiplier(static_cast<LevelDifficulty>(7)), 0.0f);
}

TEST_F(UIManagerTest, LevelEventsCarryTheZeroBasedIndex) {
    auto sdk = std::make_shared<platform::MemoryAnalyticsSdk>();
    platform::Services::SetAnalytics(sdk);
    CreateNode("SDK").AddComponent<SDKManager>();
    Play(2);
    flow->OnPlay(2);
    flow->Lose();
    ASSERT_EQ(sdk->events.size(), 3u);
    EXPECT_EQ(sdk->events[1].name, "level_start");
    EXPECT_EQ(sdk->events[2].name, "level_fail");
    EXPECT_EQ(sdk->events[2].parameters[0].value, "2");
}

class TimedLevelTest : public UIManagerTest {
protected:
    TimedLevelTest() : UIManagerTest({{3, 2, GameMode::TIME}}) {}
};

TEST_F(TimedLevelTest, TheCountdownRunsInGameTimeFromTheLevelTimeAndLosesWithOutOfTime) {
    // The fixture levels keep the content default of levelTime = 60 s.
    Play(0);
    // Play has already run one frame, so 1/60 s of the 60 s is gone.
    EXPECT_NEAR(flow->_timer, 60.0f - 1.0f / 60, 1e-4);
    platform::Time::setTimeScale(0);
    StepSeconds(2);
    EXPECT_NEAR(flow->_timer, 60.0f - 1.0f / 60, 1e-4) << "frozen game, frozen clock";
    platform::Time::setTimeScale(1);
    // 59.98 - 15 = 44.98 s left, shown as 00:44 because the fraction is dropped. Another 45 s
    // overshoots zero, and the timer must stop at exactly 0.
    StepSeconds(15);
    EXPECT_EQ(flow->timer->text, "00:44");
    StepSeconds(45);
    EXPECT_TRUE(UIManager::IsLevelEnded);
    EXPECT_EQ(flow->_timer, 0);
    EXPECT_EQ(flow->timer->text, "00:00");
    StepSeconds(1.1);
    EXPECT_EQ(flow->failHeader->text, "OUT OF TIME");
}

TEST_F(TimedLevelTest, AWonTimedLevelRunsOutWithoutLosing) {
    Play(0);
    streak->AddCrash();
    streak->AddCrash();
    // One second beyond the 60 s limit: the win came first, so the clock running out must not lose
    // the level.
    StepSeconds(61);
    EXPECT_FALSE(LoseShown());
    EXPECT_TRUE(WinShown());
}

}  // namespace
