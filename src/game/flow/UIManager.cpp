/*
 * Runs the flow between the level menu, a level in play and its win and lose screens. CreateGame
 * builds a level and sets its counters; taps, crashes and the clock then change them until Win or
 * Lose ends the attempt through EndLevel, which opens the matching screen after a delay. The
 * buttons wired in Awake lead from those screens back to CreateGame or Menu. Delayed steps are
 * held in looseTween and lastEndScreenTween, and a change of screen has to kill them, or an old
 * step would act on the new level. An undo builds the same level again through CreateGame and
 * replays its moves, without counting as a new attempt.
 */
#include "game/flow/UIManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "game/economy/CurrencyData.h"
#include "game/economy/CustomizationButton.h"
#include "game/economy/CustomizationManager.h"
#include "game/economy/ExitColorManager.h"
#include "game/economy/SaveService.h"
#include "game/flow/CrashStreakUI.h"
#include "game/flow/LevelButton.h"
#include "game/flow/LevelMenuList.h"
#include "game/flow/LevelStars.h"
#include "game/flow/OrbitalCamera.h"
#include "game/flow/PricedButton.h"
#include "game/flow/RefusalNote.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelListManager.h"
#include "game/services/RemoteEventService.h"
#include "game/services/SceneInstance.h"
#include "game/tutorial/CarTutorial.h"
#include "game/vehicles/TrafficController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Invariant.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Color.h"
#include "platform/services/Application.h"
#include "platform/services/ScreenCapture.h"
#include "platform/services/Services.h"
#include "platform/tween/NodeTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiClickSound.h"

// These statics outlive any one UIManager, so without the reset the listeners, the ended flag and
// the level number of one run would still be there in the next.
platform::StaticReset UIManager::reset([] {
    instance.Reset();
    OnLevelEnd.Clear();
    OnLevelStarting.Clear();
    IsLevelEnded = false;
    CurrentLevel = 0;
});

namespace {
// The references are set from outside and may be empty; this helper and the two below skip an
// empty one, so callers need no checks of their own.
void SetText(const platform::Ref<platform::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

void SetActive(const platform::Ref<platform::Node>& node, bool value) {
    if (node) node->SetActive(value);
}

void SetButtonActive(const platform::Ref<platform::Button>& button, bool value) {
    if (button) button->node().SetActive(value);
}

const char* DifficultyName(LevelDifficulty difficulty) {
    switch (difficulty) {
        case LevelDifficulty::EASY: return "EASY";
        case LevelDifficulty::MEDIUM: return "MEDIUM";
        case LevelDifficulty::HARD: return "HARD";
        case LevelDifficulty::SUPER_EASY: return "SUPER_EASY";
    }
    // Reached only by a value outside the four named ones, such as a number cast to the enum.
    return "UNKNOWN";
}

// The gold `price` taken off, negated in 64 bits: content may set any int, and
// -2147483648 has no int negation.
void Pay(CurrencyData* gold, std::int32_t price) {
    // A price of 50 adds -50. A price of -2147483648 becomes 2147483648 in 64 bits and is clamped
    // to 2147483647, the largest int. With no currency set, nothing is paid and the caller goes
    // on.
    if (!gold) return;
    gold->AddCurrency(static_cast<int>(std::clamp<std::int64_t>(
        -static_cast<std::int64_t>(price), std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}
}  // namespace

UIManager* UIManager::Instance() { return SceneInstance(instance); }

// The level index the player may go up to, counted from 0. With 10 levels, a stored 12 reads as 9;
// with an empty list the last index is -1, and the outer max turns that into 0.
std::int32_t UIManager::LastReachedLevel() {
    // Clamped, not rewritten: a save from a longer catalogue keeps its value.
    const std::int32_t stored = SaveService::Get<std::int32_t>(LastReachedLevelKey(), 0);
    // Without a live UIManager or its level list there is nothing to clamp to, so the stored value
    // stands, though never below 0.
    const UIManager* flow = Instance();
    const std::int32_t last = flow && flow->levelListManager
                                  ? static_cast<std::int32_t>(flow->levelListManager->LevelList.size()) - 1
                                  : stored;
    return std::max(0, std::min(stored, last));
}

// Stores the value as given; the limits are applied when LastReachedLevel reads it.
void UIManager::SetLastReachedLevel(std::int32_t value) {
    SaveService::Set<std::int32_t>(LastReachedLevelKey(), value);
}

bool UIManager::IsMenuActive() const { return LevelMenu && LevelMenu->activeSelf(); }

platform::Node* UIManager::UndoButtonUI() const { return undoButton ? &undoButton->node() : nullptr; }

float UIManager::LevelTimeOf(const LevelContent& content) { return content.levelTime; }

// Gives 0 without a list manager but -1 for an empty list, so a caller must not use the result as
// an index unchecked.
std::int32_t UIManager::LastLevelIndex() const {
    return levelListManager ? static_cast<std::int32_t>(levelListManager->LevelList.size()) - 1 : 0;
}

void UIManager::Awake() {
    instance.Reset(this);
    // Quieter than the game's sounds: it comes with every press.
    platform::UiClickSound::Set(clickSound.get(), 0.6f);
    // The listener holds a Ref and looks the object up at each press, so a press that comes after
    // this UIManager is gone does nothing. It takes only methods without arguments, which is why
    // the play button is wired by hand below.
    auto wire = [this](const platform::Ref<platform::Button>& button, void (UIManager::*operation)()) {
        if (!button) return;
        platform::Ref<UIManager> self(this);
        button->onClick.AddListener([self, operation] {
            if (UIManager* flow = self.get()) (flow->*operation)();
        });
    };
    // The level is read at the press, not here, so the button follows progress made after Awake.
    if (playButton) {
        platform::Ref<UIManager> self(this);
        playButton->onClick.AddListener([self] {
            if (UIManager* flow = self.get()) flow->OnPlay(LastReachedLevel());
        });
    }
    wire(undoButton, &UIManager::Undo);
    // A closed UNDO or SKIP says why when pressed.
    auto refusal = [this](const platform::Ref<platform::Button>& button, void (UIManager::*operation)()) {
        if (!button) return;
        platform::Ref<UIManager> self(this);
        button->onRefused.AddListener([self, operation] {
            if (UIManager* flow = self.get()) (flow->*operation)();
        });
    };
    refusal(undoButton, &UIManager::RefuseUndo);
    refusal(skipLevel, &UIManager::RefuseSkip);
    // Taken before this class first hands the label to PricedButton::Show, so that later calls can
    // pass the colour the label had at the start.
    if (undoCostText) undoCostColor = undoCostText->color;
    if (skipLevelCostText) skipCostColor = skipLevelCostText->color;
    wire(loseReplay, &UIManager::LoseRaplay);
    wire(replay, &UIManager::Replay);
    wire(get, &UIManager::GetGold);
    wire(rvGet, &UIManager::GetRVGold);
    wire(skipLevel, &UIManager::SkipLevel);
    wire(menu, &UIManager::Menu);
    wire(selectSkinButton, &UIManager::SelectNewSkin);
}

void UIManager::Start() { Menu(); }

void UIManager::Update() {
    // Set from the level when it starts (never below zero) and only ever used up by taps.
    CRASHROADS_INVARIANT(!levelContent || MoveCount >= 0, "the moves left fell below zero");
    if (platform::Input::KeyPressed(platform::Key::F12)) TakeScreenshot();
    // Moves the reading ahead on by one call a frame; ReadAhead names the level, and CreateGame
    // cancels it before play.
    readAhead.Service(levelListManager.get());
    // Menu clears levelContent, which stops the clock there. After a win the clock may still run
    // down, but ClaimEnding then turns the Lose away.
    if (levelContent && levelContent->GameMode == ::GameMode::TIME && _timer > 0) {
        _timer -= platform::Time::deltaTime();
        if (_timer < 0) {
            _timer = 0;
            Lose();
        }
        UpdateTime();
    }
}

// One source plays all of these sounds, so a new one cuts off the one before, as when the win
// sound follows the start sound.
void UIManager::PlaySound(platform::AudioClip* clip) {
    if (!audioSource) return;
    audioSource->Stop();
    audioSource->clip.Reset(clip);
    audioSource->Play();
}

void UIManager::ReadAhead(std::int32_t level) { readAhead.Start(level); }

// The menu has to be hidden first: ClaimEnding refuses any ending while it is active, and a level
// that can't be created brings the menu back from inside CreateGame.
void UIManager::OnPlay(std::int32_t level) {
    SetActive(LevelMenu, false);
    CreateGame(level);
}

// The one way into a level, for play, replay, skip, continue and undo. It resets what belongs to
// the level itself; what belongs to the attempt, such as ErrorCount, is reset in BeginAttempt.
void UIManager::CreateGame(std::int32_t level) {
    // Whatever was to be read ahead waits for the next screen: none of it in play.
    readAhead.Cancel();
    // An undo's replay starts the same attempt again: no new start, sound or event.
    if (!undo.IsReplaying()) BeginAttempt(level);
    ExitColorManager::lastGivedColorIndex = -1;
    CurrentLevel = level;
    TrafficController::IsInputsBlocked = false;
    IsLevelEnded = false;
    SetActive(GameScreen, true);

    // Null when there is no list manager or when it gives no level for this index; both cases take
    // the way back to the menu below.
    levelContent.Reset(levelListManager ? levelListManager->CreateLevel(level) : nullptr);
    if (!levelContent) {
        // The old level is gone already: clear its counters and go back to the menu,
        // where taps are blocked, instead of an empty game screen.
        platform::Log::Error(node().name + ": no level " + std::to_string(level) + " to start", this);
        CrashCount = 0;
        crashTarget = 0;
        MoveCount = 0;
        _timer = 0;
        looseTween.Kill();
        SetActive(WinScreen, false);
        SetActive(LoseScreen, false);
        Menu();
        return;
    }
    CrashCount = 0;
    crashTarget = levelContent->TargetCrash;
    MoveCount = levelContent->MoveCount;
    // A negative count would break the invariant that Update checks each frame.
    if (MoveCount < 0) {
        platform::Log::Error(node().name + ": level " + std::to_string(level) + " gives " + std::to_string(MoveCount) +
                                 " moves; it starts with none",
                             this);
        MoveCount = 0;
    }
    SetText(MoveCountText, std::to_string(MoveCount));
    UpadateCrashText();
    // A timed level's clock; nothing else sets it, and a clock at 0 never runs out.
    _timer = levelContent->GameMode == ::GameMode::TIME ? LevelTimeOf(*levelContent) : 0;
    if (levelContent->GameMode == ::GameMode::TIME) UpdateTime();

    // LevelList.at throws on an index outside the list instead of reading past it.
    const LevelDifficulty difficulty = levelListManager->LevelList.at(static_cast<std::size_t>(level)).LevelDifficulty;
    platform::Log::Debug(DifficultyName(difficulty), this);
    SetText(difficultyLabel, difficulty == LevelDifficulty::HARD ? "HARD" : "");
    if (levelText) {
        levelText->node().SetActive(true);
        // Levels are counted from 0 in code and from 1 on screen: index 0 shows as LEVEL 1.
        levelText->text = "LEVEL " + std::to_string(CurrentLevel + 1);
    }
    // Comes after BeginAttempt has set ErrorCount to 0, since the button's state depends on the
    // health left.
    UpdateUndoButton();
    // A streak from the level before must not go on into this one, so its count and its last tap
    // start afresh.
    if (CrashStreakUI* streak = CrashStreakUI::Instance()) {
        streak->currentCount = 0;
        streak->lastTapTime = platform::Time::time();
    }
}

// Runs once for each attempt the player starts. Since an undo's replay skips it, ErrorCount keeps
// growing over the undos of one attempt and limits them to the number of healths.
void UIManager::BeginAttempt(std::int32_t level) {
    // Announced first, so that what its listeners set up (the random source) is part
    // of the start an undo puts back.
    OnLevelStarting.Invoke(level);
    undo.BeginLevel();
    ErrorCount = 0;
    UpdateErrorCount();
    PlaySound(startSound.get());
    RemoteEventService::SendLevelStartEvent(level);
}

// The caller must have a move left. The last move does not lose at once: cars already on their way
// get 5 seconds to reach the crash target.
void UIManager::UseMove() {
    CRASHROADS_INVARIANT(MoveCount > 0, "a move was used with none left");
    MoveCount -= 1;
    SetText(MoveCountText, std::to_string(MoveCount));
    if (MoveCount == 0) {
        // At most one out-of-moves check may be waiting, so an older one goes before the new one
        // is set.
        looseTween.Kill();
        platform::Ref<UIManager> self(this);
        looseTween = platform::Tweens::DelayedCall(
                         5,
                         [self] {
                             UIManager* flow = self.get();
                             if (!flow) return;
                             // The call has fired, so the handle is dropped and a later Kill has
                             // nothing to act on.
                             flow->looseTween.Reset();
                             // Checked again because the counts may have changed in the meantime.
                             // With a target of 3, a count of 2 loses here, while a third crash
                             // within the 5 seconds leaves nothing to do.
                             if (flow->MoveCount <= 0 && flow->CrashCount < flow->crashTarget) flow->Lose();
                         },
                         true)
                         .SetTarget(*this);
    }
}

void UIManager::OnCrash() {
    CrashCount += 1;
    UpadateCrashText();
    // Crashes past the target still count, so the text can read 4/3; ClaimEnding keeps them from
    // winning twice. While the car tutorial is active, reaching the target does not win.
    if (CrashCount >= crashTarget && !CarTutorial::IsCarTutorialActive) Win();
}

void UIManager::UpadateCrashText() {
    SetText(crashCountText, std::to_string(CrashCount) + "/" + std::to_string(crashTarget));
}

void UIManager::Win() {
    if (!ClaimEnding()) return;
    // Opens the reward for this win; GetGold sets it again when the gold is taken.
    isRewardCollected = false;
    // The moves left now: an undo has given its move back, and was paid for in gold.
    winStarCount = LevelStars::ForWin(MoveCount, levelContent ? levelContent->MoveCount : 0);
    LevelStars::Record(CurrentLevel, winStarCount);
    // The texts are set 2 seconds from now and the screen opens 1 second after that, so the player
    // sees the crash for about 3 seconds.
    EndLevel(winSound.get(), &RemoteEventService::SendLevelCompleteEvent, 2, &UIManager::WinScreenText);
}

void UIManager::Lose() {
    if (!ClaimEnding()) return;
    EndLevel(loseSound.get(), &RemoteEventService::SendLevelFailEvent, 1, &UIManager::ShowLoseScreen);
}

// Lets one ending through for each CreateGame, whichever comes first. If the winning crash and the
// end of the clock fall close together, the second call gets false and changes nothing.
bool UIManager::ClaimEnding() {
    if (IsLevelEnded || IsMenuActive()) return false;
    IsLevelEnded = true;
    return true;
}

// The shared end of a won or lost level. Input is blocked and the listeners are told at once,
// while nextStep waits for the delay and is dropped if Menu, Replay or an undo kills
// lastEndScreenTween first.
void UIManager::EndLevel(platform::AudioClip* sound, void (*event)(int), float delay, void (UIManager::*nextStep)()) {
    PlaySound(sound);
    event(CurrentLevel);
    TrafficController::IsInputsBlocked = true;
    OrbitalCamera::IsLocked = false;
    OnLevelEnd.Invoke();
    platform::Ref<UIManager> self(this);
    lastEndScreenTween = platform::Tweens::DelayedCall(
                             delay,
                             [self, nextStep] {
                                 if (UIManager* flow = self.get()) (flow->*nextStep)();
                             },
                             true)
                             .SetTarget(*this);
}

void UIManager::ShowLoseScreen() {
    SetActive(GameScreen, false);
    SetActive(LoseScreen, true);
    // Without a currency object the skip counts as too expensive.
    const bool skipAffordable = goldCurrency && goldCurrency->Amount() >= skipLevelCost;
    PricedButton::Show(skipLevel.get(), skipGroup.get(), skipLevelCostText.get(), skipCostColor, skipLevelCost,
                       skipAffordable, skipAffordable);
    // A note left from a refusal on an earlier lose screen would otherwise still show.
    if (skipRefusal) skipRefusal->node().SetActive(false);
    SetText(loseCrashCountText, "CRASHES " + std::to_string(CrashCount) + "/" + std::to_string(crashTarget));
    const bool timed = levelContent && levelContent->GameMode == ::GameMode::TIME;
    SetText(failHeader, std::string("OUT OF ") + (timed ? "TIME" : "MOVE"));
    lastEndScreenTween.Reset();
    // A replay has its level read already; a skip goes on to the next one.
    ReadAhead(CurrentLevel == LastLevelIndex() ? CurrentLevel : CurrentLevel + 1);
}

// Starts a full new attempt at the same level, with the errors back at 0. The waiting end screen
// and out-of-moves check are killed first, or they would strike the new attempt.
void UIManager::Replay() {
    lastEndScreenTween.Kill();
    looseTween.Kill();
    CreateGame(CurrentLevel);
}

void UIManager::LoseRaplay() {
    SetActive(LoseScreen, false);
    Replay();
}

void UIManager::SkipLevel() {
    Pay(goldCurrency.get(), skipLevelCost);
    RemoteEventService::SendLevelSkipEvent(CurrentLevel);
    SetActive(LoseScreen, false);
    std::int32_t next;
    // With 10 levels, skipping index 9 starts 9 again. Skipping 4 when 4 is the furthest reached
    // stores 5 and starts it. Skipping 2 when 4 is reached starts 3 and leaves the stored progress
    // alone.
    if (CurrentLevel == LastLevelIndex()) {
        next = CurrentLevel;
    } else if (CurrentLevel == LastReachedLevel()) {
        next = LastReachedLevel() + 1;
        SetLastReachedLevel(next);
    } else {
        next = CurrentLevel + 1;
    }
    CreateGame(next);
}

// Can be called twice for one win: after 4 has become 5, the second call finds CurrentLevel 4
// unequal to 5 and does nothing. ShowWinScreen and Continue both rely on this. A win at an older
// level or at the last one moves nothing.
void UIManager::AdvanceLastReachedLevel() {
    if (CurrentLevel == LastReachedLevel() && CurrentLevel != LastLevelIndex())
        SetLastReachedLevel(LastReachedLevel() + 1);
}

void UIManager::Continue() {
    SetActive(WinScreen, false);
    AdvanceLastReachedLevel();
    // The won level counts, but a level started under the menu could never end:
    // the menu is built again to show the new progress instead.
    if (IsMenuActive()) {
        Menu();
        return;
    }
    // Goes to the furthest level reached, not to the one after CurrentLevel: winning index 2 again
    // with 7 reached leads to 7. After the last level, that same level starts again.
    CreateGame(LastReachedLevel());
}

// Prepares the win screen a second before it opens. The collect and skin buttons stay hidden until
// the feature bar's callback shows them, and rvGet is made pressable again because GetGold
// switched it off at an earlier win.
void UIManager::WinScreenText() {
    SetText(winText, "Level " + std::to_string(CurrentLevel + 1) + " Complete!");
    SetText(goldText, std::to_string(GoldAmount()));
    SetButtonActive(get, false);
    SetButtonActive(selectSkinButton, false);
    if (rvGet) rvGet->interactable = true;
    platform::Ref<UIManager> self(this);
    lastEndScreenTween = platform::Tweens::DelayedCall(
                             1,
                             [self] {
                                 if (UIManager* flow = self.get()) flow->ShowWinScreen();
                             },
                             true)
                             .SetTarget(*this);
}

void UIManager::ShowWinScreen() {
    // The next level unlocks as the screen opens, not at the continue: a skin that
    // this win unlocks is already open when the screen offers it.
    AdvanceLastReachedLevel();
    ReadAhead(LastReachedLevel());  // where Continue goes
    SetActive(GameScreen, false);
    SetActive(WinScreen, true);
    ShowWinStars();
    const WinFeatureBar::Progress progress = WinFeatureBar::For(featureUnlockLevelIndexes, CurrentLevel);
    // Past the last unlock the screen shows the last skin, complete, and says so.
    nextFeatureIndex = progress.feature;
    const bool allUnlocked = progress.allUnlocked;
    SetText(featureCaption, allUnlocked ? "ALL SKINS UNLOCKED" : "NEXT SKIN");
    const auto at = static_cast<std::size_t>(nextFeatureIndex);
    // The picture and name lists may differ in length; where one is too short, the element keeps
    // what it showed before.
    if (back && at < backs.size()) back->sprite = backs[at];
    if (frame && at < frames.size()) frame->sprite = frames[at];
    if (content && at < contents.size()) content->sprite = contents[at];
    // The feature's skin drawn from its body, where pictures can be drawn.
    if (platform::Sprite* picture = content && customizationManager ? customizationManager->PictureOf(at + 1) : nullptr)
        content->sprite.Reset(picture);
    if (at < faeatureNames.size()) SetText(featureName, faeatureNames[at]);

    // An index without a height range gives 0 for both heights.
    const glm::vec2 heights = at < heightRanges.size() ? heightRanges[at] : glm::vec2(0);
    // The callback reads isRewardCollected and the skin's state when it runs, not now, since the
    // player may have pressed rvGet in between.
    featureBar.Fill(*this, maskImage.get(), featureRatioText.get(), heights, progress, [this, allUnlocked] {
        // Gold already taken with the other button: nothing left to collect.
        if (!isRewardCollected) SetButtonActive(get, true);
        // The skin this win completes, the last one too; nothing once all were
        // complete before this win.
        if (!allUnlocked && featureBar.FinalRatio() >= 1 && !IsFeatureSkinSelectedBefore() && IsFeatureSkinUnlocked())
            SetButtonActive(selectSkinButton, true);
    });
    lastEndScreenTween.Reset();
}

void UIManager::ShowWinStars() {
    for (std::size_t i = 0; i < winStars.size(); ++i) {
        platform::Image* star = winStars[i].get();
        if (!star) continue;
        platform::Node& node = star->node();
        // A star still growing from an earlier win would go on changing the scale set below.
        platform::Tweens::Kill(node);
        node.setLocalScale({0, 0, 0});
        // Stars not earned stay at scale 0 and so can't be seen. Those earned start after 0.2,
        // 0.55 and 0.9 seconds and take 0.3 seconds each, so a third one is done at 1.2 seconds.
        if (static_cast<std::int32_t>(i) >= winStarCount) continue;
        platform::NodeTweens::LocalScale(node, 1, 0.3f)
            .SetEase(platform::Ease::OutBack)
            .SetDelay(0.2f + 0.35f * static_cast<float>(i))
            .SetUpdate(true);
    }
}

CustomizationButton* UIManager::FeatureSkinButton() const {
    if (!customizationManager) return nullptr;
    // Features and skins are one apart: feature 0 belongs to the button at index 1. The picture
    // asked for in ShowWinScreen uses the same step, so the two must change together.
    const auto at = static_cast<std::size_t>(nextFeatureIndex + 1);
    return at < customizationManager->buttons.size() ? customizationManager->buttons[at].get() : nullptr;
}

// A missing button counts as selected already, so the win screen offers no skin that it could not
// select.
bool UIManager::IsFeatureSkinSelectedBefore() const {
    const CustomizationButton* button = FeatureSkinButton();
    return !button || button->IsSelectedBefore();
}

// A missing button counts as locked, which also holds the offer back.
bool UIManager::IsFeatureSkinUnlocked() const {
    const CustomizationButton* button = FeatureSkinButton();
    return button && !button->IsLocked();
}

void UIManager::GetGold() {
    // Both buttons stay on screen; whichever is pressed first pays, the rest do nothing.
    if (isRewardCollected) return;
    isRewardCollected = true;
    SetButtonActive(get, false);
    if (rvGet) rvGet->interactable = false;
    if (goldCurrency) {
        const glm::vec2 centre(static_cast<float>(platform::Screen::width() / 2),
                               static_cast<float>(platform::Screen::height() / 2));
        goldCurrency->AddCurrency(GoldAmount(), centre, 20, 100.0f, 0.5f);
    }
    PlaySound(coinSound.get());
    // Not stored: the menu does not cancel a collection already under way.
    platform::Ref<UIManager> self(this);
    // Leaves 2.5 seconds for the coins before going on. Should the menu be open by then, Continue
    // stores the progress and builds the menu again instead of starting a level.
    platform::Tweens::DelayedCall(
        2.5f,
        [self] {
            if (UIManager* flow = self.get()) flow->Continue();
        },
        true)
        .SetTarget(*this);
}

// Pays the same amount as the other button and shares its guard, so one win pays once whichever is
// pressed.
void UIManager::GetRVGold() { GetGold(); }

void UIManager::SelectNewSkin() {
    if (CustomizationButton* button = FeatureSkinButton()) button->OnSelectCustomization();
    SetButtonActive(selectSkinButton, false);
}

// Also the first screen, through Start, and the fallback when a level can't be created, so it has
// to work with no level loaded.
void UIManager::Menu() {
    lastEndScreenTween.Kill();
    // The menu runs no level behind it: no cars, no crashes, no out-of-moves check.
    looseTween.Kill();
    if (levelListManager) levelListManager->RemoveLevel();
    // With no content, Update's clock stands still and CanUndo and ServicePendingUndo refuse.
    levelContent.Reset();
    TrafficController::IsInputsBlocked = true;
    OrbitalCamera::IsLocked = false;
    // Sent on each way into the menu, even when the level has already ended or none was played, so
    // listeners must bear repeated calls.
    OnLevelEnd.Invoke();
    if (customizationManager) customizationManager->UpdateNotification();
    const std::int32_t reached = LastReachedLevel();
    SetText(playText, "PLAY LEVEL " + std::to_string(reached + 1));
    SetActive(GameScreen, false);
    SetActive(LevelMenu, true);

    const auto levels = static_cast<std::int32_t>(levelListManager ? levelListManager->LevelList.size() : 0);
    platform::Ref<UIManager> self(this);
    // Build makes the level buttons and also returns the stars won so far, shown below against the
    // most that all levels could give.
    const std::int32_t starTotal =
        LevelMenuList::Build(node(), levelButton, levelButtonParent.get(), levels, reached, [self](std::int32_t level) {
            if (UIManager* flow = self.get()) flow->OnPlay(level);
        });
    if (levelListManager)
        SetText(starTotalText, std::to_string(starTotal) + "/" +
                                   std::to_string(LevelStars::maxStars *
                                                  static_cast<std::int32_t>(levelListManager->LevelList.size())));
    FocusLevelByIndex(reached);
    ReadAhead(reached);
}

void UIManager::FocusLevelByIndex(std::int32_t index) {
    if (!scrollRect || !levelListManager || levelListManager->LevelList.empty()) return;
    // Of 10 levels, index 0 gives 0, index 5 gives 0.5 and index 9 gives 0.9. The casts keep the
    // division from being cut to a whole number, and the check for an empty list keeps it from
    // dividing by zero.
    const float position = static_cast<float>(index) / static_cast<float>(levelListManager->LevelList.size());
    scrollRect->setVerticalNormalizedPosition(position);
    // Once more a frame later, after the list has laid out its new buttons.
    platform::Ref<platform::ScrollRect> view = scrollRect;
    platform::Tweens::DelayedCall(0, [view, position] {
        if (view) view->setVerticalNormalizedPosition(position);
    }).SetTarget(*this);
}

// An empty healths list means no limit on undos. With enough gold but 3 of 3 healths spent, the
// first flag passed to Show is false and the second true. CanUndo makes the same gold and health
// tests, and the two must agree, or an open button would do nothing.
void UIManager::UpdateUndoButton() {
    const int gold = goldCurrency ? goldCurrency->Amount() : 0;
    // Gold decides, as the price shows; once every health is spent there is no undo left.
    const bool healthLeft = healths.empty() || ErrorCount < static_cast<std::int32_t>(healths.size());
    PricedButton::Show(undoButton.get(), undoGroup.get(), undoCostText.get(), undoCostColor, undoCost,
                       gold >= undoCost && healthLeft, gold >= undoCost);
}

std::string UIManager::NotEnoughGoldText(std::int32_t price) {
    return "NOT ENOUGH GOLD: NEED " + std::to_string(price);
}

void UIManager::RefuseUndo() {
    const int gold = goldCurrency ? goldCurrency->Amount() : 0;
    // Gold is tested first, so a player short of both gold and health reads about the price.
    RefusalNote::Show(undoRefusal.get(), undoRefusalText.get(), undoButton.get(),
                      gold < undoCost ? NotEnoughGoldText(undoCost) : "NO UNDOS LEFT IN THIS LEVEL");
}

void UIManager::RefuseSkip() {
    RefusalNote::Show(skipRefusal.get(), skipRefusalText.get(), skipLevel.get(), NotEnoughGoldText(skipLevelCost));
}

// A request already waiting or a replay under way refuses another, so quick presses can't ask for
// two undos. The tutorial's taps are not recorded for replay, so no undo is offered during it.
bool UIManager::CanUndo() const {
    const int gold = goldCurrency ? goldCurrency->Amount() : 0;
    const bool healthLeft = healths.empty() || ErrorCount < static_cast<std::int32_t>(healths.size());
    return levelContent && !IsLevelEnded && !IsMenuActive() && !undo.IsRequested() && !undo.IsReplaying() &&
           !CarTutorial::IsCarTutorialActive && undo.HasMoves() && gold >= undoCost && healthLeft;
}

void UIManager::Undo() {
    // Nothing to take back (or no gold, or no health left): the press costs nothing.
    if (!CanUndo()) return;
    // Paid when the undo is made (ServicePendingUndo): a game loop that never makes
    // it takes no gold for it.
    undo.Request();
}

// Carries out an undo asked for by Undo and returns true when one was made. The caller supplies
// runFrame, with which the replay runs the game forward.
bool UIManager::ServicePendingUndo(const std::function<void(float)>& runFrame, float frameTime) {
    if (!undo.TakeRequest()) return false;
    // The level may have ended between the press and this call. These checks come before Pay, so a
    // request dropped here costs nothing.
    if (!levelContent || IsLevelEnded || frameTime <= 0) return false;
    // The old attempt's out-of-moves check must not fire into the level built again; the replayed
    // moves set their own if they use up the count.
    looseTween.Kill();
    lastEndScreenTween.Kill();
    Pay(goldCurrency.get(), undoCost);
    // The first function builds the level again, and the second tells the replay whether there is
    // still a level in play to go on with.
    undo.Play([this] { CreateGame(CurrentLevel); }, [this] { return levelContent && !IsLevelEnded; }, runFrame,
              frameTime);
    // The undo is the level's error: a health icon marked, the panel flashed.
    RevertCrash();
    // The refresh inside CreateGame ran before RevertCrash raised ErrorCount, so the button is
    // brought up to date again here.
    UpdateUndoButton();
    return true;
}

void UIManager::RecordMove(const CarWithAI& car) {
    // The car tutorial freezes the game until the player taps: a replay cannot
    // repeat it, so its taps are not taken back.
    undo.Record(levelContent.get(), car, !CarTutorial::IsCarTutorialActive);
    UpdateUndoButton();
}

CarWithAI* UIManager::DueReplayedMove() { return undo.DueCar(levelContent.get()); }

void UIManager::AddCrash() {}

void UIManager::CheckWin() {}

void UIManager::RevertCrash() {
    // Counted even when there is no panel to flash, since this number is what uses up the undos.
    ErrorCount += 1;
    UpdateErrorCount();
    if (!errorPanel) return;
    errorPanel->color = platform::Color(0, 1, 0, 1);
    // The delayed call holds the image itself, so it needs nothing from this object to turn the
    // panel from green back to white.
    platform::Ref<platform::Image> panel = errorPanel;
    platform::Tweens::DelayedCall(
        0.6f,
        [panel] {
            if (panel) panel->color = platform::Color(1, 1, 1, 1);
        },
        true)
        .SetTarget(*this);
}

void UIManager::UpdateErrorCount() {
    for (std::size_t i = 0; i < healths.size(); ++i) {
        platform::Node* health = healths[i].get();
        if (!health || health->childCount() == 0) continue;
        // The first child of each health is its error mark. With 2 errors and 3 healths, marks 0
        // and 1 are on and 2 is off; an ErrorCount of 0 switches them all off.
        health->GetChild(0)->SetActive(static_cast<std::int32_t>(i) < ErrorCount);
    }
}

// Rounds down: 125.7 seconds gives 02:05, and the last part of a second already reads 00:00. The
// two digits are a minimum, so 6000 seconds gives 100:00.
std::string UIManager::TimerText(float seconds) {
    const int minutes = static_cast<int>(std::floor(seconds / 60));
    const int rest = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, rest);
    return text;
}

void UIManager::UpdateTime() { SetText(timer, TimerText(_timer)); }

void UIManager::TakeScreenshot() {
    const std::filesystem::path folder = platform::Application::dataFolder() / ".." / "Screenshots";
    // Without the folder there is nowhere to write, so the key press is dropped.
    if (!platform::Application::CreateFolder(folder)) return;
    platform::Services::screenCapture().CaptureToFile(folder / ("level_" + std::to_string(CurrentLevel + 1) + ".png"));
}

float UIManager::DifficultyMultiplier(LevelDifficulty levelDifficulty) {
    switch (levelDifficulty) {
        case LevelDifficulty::EASY: return 2.0f;
        case LevelDifficulty::MEDIUM: return 1.5f;
        case LevelDifficulty::HARD: return 1.0f;
        case LevelDifficulty::SUPER_EASY: return 3.0f;
    }
    // A value outside the four named ones gives 0, which wipes out whatever is multiplied by it.
    return 0;
}
