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
#include "game/flow/LevelStars.h"
#include "game/flow/OrbitalCamera.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelListManager.h"
#include "game/services/RemoteEventService.h"
#include "game/services/SceneInstance.h"
#include "game/tutorial/CarTutorial.h"
#include "game/vehicles/CarBodyGeometry.h"
#include "game/vehicles/TrafficController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Invariant.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Color.h"
#include "platform/routine/Routine.h"
#include "platform/services/Application.h"
#include "platform/services/ScreenCapture.h"
#include "platform/services/Services.h"
#include "platform/tween/NodeTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiClickSound.h"

platform::StaticReset UIManager::reset([] {
    instance.Reset();
    OnLevelEnd.Clear();
    OnLevelStarting.Clear();
    IsLevelEnded = false;
    CurrentLevel = 0;
});

namespace {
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
    return "UNKNOWN";
}

// A price the gold does not reach.
const platform::Color kShortPriceColor(1.0f, 0.32f, 0.28f, 1);
// A refusal's note stays this long, then fades; the button's shake swings this far (canvas units).
constexpr float kRefusalSeconds = 1.4f;
constexpr float kRefusalFadeSeconds = 0.4f;
constexpr float kRefusalShake = 22;
}  // namespace

UIManager* UIManager::Instance() { return SceneInstance(instance); }

std::int32_t UIManager::LastReachedLevel() {
    // Clamped, not rewritten: a save from a longer catalogue keeps its value.
    const std::int32_t stored = SaveService::Get<std::int32_t>(LastReachedLevelKey(), 0);
    const UIManager* flow = Instance();
    const std::int32_t last = flow && flow->levelListManager
                                  ? static_cast<std::int32_t>(flow->levelListManager->LevelList.size()) - 1
                                  : stored;
    return std::max(0, std::min(stored, last));
}

void UIManager::SetLastReachedLevel(std::int32_t value) { SaveService::Set<std::int32_t>(LastReachedLevelKey(), value); }

bool UIManager::IsMenuActive() const { return LevelMenu && LevelMenu->activeSelf(); }

platform::Node* UIManager::UndoButtonUI() const { return undoButton ? &undoButton->node() : nullptr; }

float UIManager::LevelTimeOf(const LevelContent& content) { return content.levelTime; }

std::int32_t UIManager::LastLevelIndex() const {
    return levelListManager ? static_cast<std::int32_t>(levelListManager->LevelList.size()) - 1 : 0;
}

void UIManager::Awake() {
    instance.Reset(this);
    // Quieter than the game's sounds: it comes with every press.
    platform::UiClickSound::Set(clickSound.get(), 0.6f);
    auto wire = [this](const platform::Ref<platform::Button>& button, void (UIManager::*operation)()) {
        if (!button) return;
        platform::Ref<UIManager> self(this);
        button->onClick.AddListener([self, operation] {
            if (UIManager* flow = self.get()) (flow->*operation)();
        });
    };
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
    ServiceReadAhead();
    if (levelContent && levelContent->GameMode == ::GameMode::TIME && _timer > 0) {
        _timer -= platform::Time::deltaTime();
        if (_timer < 0) {
            _timer = 0;
            Lose();
        }
        UpdateTime();
    }
}

void UIManager::PlaySound(platform::AudioClip* clip) {
    if (!audioSource) return;
    audioSource->Stop();
    audioSource->clip.Reset(clip);
    audioSource->Play();
}

void UIManager::ReadAhead(std::int32_t level) {
    readAheadLevel = level;
    readAheadPart = 0;
    readAheadCarMeshes = true;
    readAheadAfterFrame = platform::Time::frameCount();
}

void UIManager::ServiceReadAhead() {
    // One piece a frame, from the frame after the screen that asked for them showed.
    if (platform::Time::frameCount() <= readAheadAfterFrame) return;
    readAheadAfterFrame = platform::Time::frameCount();
    if (readAheadPart >= 0 && levelListManager) {
        if (!levelListManager->IsLevelRead(readAheadLevel)) {
            levelListManager->ReadLevelPart(readAheadLevel);
        } else if (!levelListManager->PrepareLevel(readAheadLevel, readAheadPart++)) {
            readAheadPart = -1;
            ServiceCarMeshes();
        }
        return;
    }
    ServiceCarMeshes();
}

void UIManager::ServiceCarMeshes() {
    if (!readAheadCarMeshes) return;
    CarBodyGeometry::BuildAll();
    readAheadCarMeshes = false;
}

void UIManager::OnPlay(std::int32_t level) {
    SetActive(LevelMenu, false);
    CreateGame(level);
}

void UIManager::CreateGame(std::int32_t level) {
    // An undo's replay starts the same attempt again: no new start, sound or event.
    // A fresh start is announced first, so what its listeners set up (the random
    // source) is part of the start an undo puts back.
    const bool replaying = undo.IsReplaying();
    // Whatever was to be read ahead waits for the next screen: none of it in play.
    readAheadPart = -1;
    readAheadCarMeshes = false;
    if (!replaying) {
        OnLevelStarting.Invoke(level);
        undo.BeginLevel();
        undoRequested = false;
        ErrorCount = 0;
        UpdateErrorCount();
    }
    ExitColorManager::lastGivedColorIndex = -1;
    if (!replaying) PlaySound(startSound.get());
    CurrentLevel = level;
    if (!replaying) RemoteEventService::SendLevelStartEvent(level);
    TrafficController::IsInputsBlocked = false;
    IsLevelEnded = false;
    SetActive(GameScreen, true);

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

    const LevelDifficulty difficulty = levelListManager->LevelList.at(static_cast<std::size_t>(level)).LevelDifficulty;
    platform::Log::Debug(DifficultyName(difficulty), this);
    SetText(difficultyLabel, difficulty == LevelDifficulty::HARD ? "HARD" : "");
    if (levelText) {
        levelText->node().SetActive(true);
        levelText->text = "LEVEL " + std::to_string(CurrentLevel + 1);
    }
    UpdateUndoButton();
    if (CrashStreakUI* streak = CrashStreakUI::Instance()) {
        streak->currentCount = 0;
        streak->lastTapTime = platform::Time::time();
    }
}

void UIManager::UseMove() {
    CRASHROADS_INVARIANT(MoveCount > 0, "a move was used with none left");
    MoveCount -= 1;
    SetText(MoveCountText, std::to_string(MoveCount));
    if (MoveCount == 0) {
        looseTween.Kill();
        platform::Ref<UIManager> self(this);
        looseTween = platform::Tweens::DelayedCall(
                         5,
                         [self] {
                             UIManager* flow = self.get();
                             if (!flow) return;
                             flow->looseTween.Reset();
                             if (flow->MoveCount <= 0 && flow->CrashCount < flow->crashTarget) flow->Lose();
                         },
                         true)
                         .SetTarget(*this);
    }
}

void UIManager::OnCrash() {
    CrashCount += 1;
    UpadateCrashText();
    if (CrashCount >= crashTarget && !CarTutorial::IsCarTutorialActive) Win();
}

void UIManager::UpadateCrashText() {
    SetText(crashCountText, std::to_string(CrashCount) + "/" + std::to_string(crashTarget));
}

void UIManager::Win() {
    if (IsLevelEnded || IsMenuActive()) return;
    IsLevelEnded = true;
    isRewardCollected = false;
    // The moves left now: an undo has given its move back, and was paid for in gold.
    winStarCount = LevelStars::ForWin(MoveCount, levelContent ? levelContent->MoveCount : 0);
    LevelStars::Record(CurrentLevel, winStarCount);
    PlaySound(winSound.get());
    RemoteEventService::SendLevelCompleteEvent(CurrentLevel);
    TrafficController::IsInputsBlocked = true;
    OrbitalCamera::IsLocked = false;
    OnLevelEnd.Invoke();
    platform::Ref<UIManager> self(this);
    lastEndScreenTween = platform::Tweens::DelayedCall(
                             2,
                             [self] {
                                 if (UIManager* flow = self.get()) flow->WinScreenText();
                             },
                             true)
                             .SetTarget(*this);
}

void UIManager::Lose() {
    if (IsLevelEnded || IsMenuActive()) return;
    IsLevelEnded = true;
    PlaySound(loseSound.get());
    RemoteEventService::SendLevelFailEvent(CurrentLevel);
    TrafficController::IsInputsBlocked = true;
    OrbitalCamera::IsLocked = false;
    OnLevelEnd.Invoke();
    platform::Ref<UIManager> self(this);
    lastEndScreenTween = platform::Tweens::DelayedCall(
                             1,
                             [self] {
                                 if (UIManager* flow = self.get()) flow->ShowLoseScreen();
                             },
                             true)
                             .SetTarget(*this);
}

void UIManager::ShowLoseScreen() {
    SetActive(GameScreen, false);
    SetActive(LoseScreen, true);
    SetText(skipLevelCostText, std::to_string(skipLevelCost));
    const bool skipAffordable = goldCurrency && goldCurrency->Amount() >= skipLevelCost;
    if (skipLevel) skipLevel->interactable = skipAffordable;
    if (skipGroup) skipGroup->alpha = skipAffordable ? 1.0f : 0.6f;
    ShowPrice(skipLevelCostText.get(), skipCostColor, skipAffordable);
    if (skipRefusal) skipRefusal->node().SetActive(false);
    SetText(loseCrashCountText, "CRASHES " + std::to_string(CrashCount) + "/" + std::to_string(crashTarget));
    const bool timed = levelContent && levelContent->GameMode == ::GameMode::TIME;
    SetText(failHeader, std::string("OUT OF ") + (timed ? "TIME" : "MOVE"));
    lastEndScreenTween.Reset();
    // A replay has its level read already; a skip goes on to the next one.
    ReadAhead(CurrentLevel == LastLevelIndex() ? CurrentLevel : CurrentLevel + 1);
}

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
    // Negated in 64 bits: a price of -2147483648 has no int negation.
    if (goldCurrency)
        goldCurrency->AddCurrency(static_cast<int>(std::clamp<std::int64_t>(-static_cast<std::int64_t>(skipLevelCost),
                                                                            std::numeric_limits<int>::min(),
                                                                            std::numeric_limits<int>::max())));
    RemoteEventService::SendLevelSkipEvent(CurrentLevel);
    SetActive(LoseScreen, false);
    std::int32_t next;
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

void UIManager::AdvanceLastReachedLevel() {
    if (CurrentLevel == LastReachedLevel() && CurrentLevel != LastLevelIndex()) SetLastReachedLevel(LastReachedLevel() + 1);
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
    CreateGame(LastReachedLevel());
}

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
    const std::int32_t count = static_cast<std::int32_t>(featureUnlockLevelIndexes.size());
    // Past the last unlock the screen shows the last skin, complete, and says so.
    nextFeatureIndex = std::max(0, count - 1);
    bool allUnlocked = true;
    for (std::int32_t i = 0; i < count; ++i) {
        if (CurrentLevel < featureUnlockLevelIndexes[static_cast<std::size_t>(i)]) {
            nextFeatureIndex = i;
            allUnlocked = false;
            break;
        }
    }
    SetText(featureCaption, allUnlocked ? "ALL SKINS UNLOCKED" : "NEXT SKIN");
    const auto at = static_cast<std::size_t>(nextFeatureIndex);
    if (back && at < backs.size()) back->sprite = backs[at];
    if (frame && at < frames.size()) frame->sprite = frames[at];
    if (content && at < contents.size()) content->sprite = contents[at];
    // The feature's skin drawn from its body, where pictures can be drawn.
    if (platform::Sprite* picture = content && customizationManager ? customizationManager->PictureOf(at + 1) : nullptr)
        content->sprite.Reset(picture);
    if (at < faeatureNames.size()) SetText(featureName, faeatureNames[at]);

    const glm::vec2 heights = at < heightRanges.size() ? heightRanges[at] : glm::vec2(0);
    barBaseHeight = heights.x;
    barHeightRange = heights.y - heights.x;
    if (allUnlocked) {
        // Every feature is unlocked: the bar stays full instead of running past it.
        barCurrentRatio = 1;
        barFinalRatio = 1;
    } else {
        const std::int32_t lower = nextFeatureIndex > 0 ? featureUnlockLevelIndexes[at - 1] : 0;
        const std::int32_t upper = featureUnlockLevelIndexes[at];
        // Equal neighbours make a step of no levels; it counts as done, not as 0/0.
        const float width = static_cast<float>(upper - lower);
        barCurrentRatio = width > 0 ? static_cast<float>(CurrentLevel - lower) / width : 1.0f;
        barFinalRatio = width > 0 ? static_cast<float>(CurrentLevel - lower + 1) / width : 1.0f;
    }
    SetFeatureBar(barCurrentRatio);

    platform::Ref<UIManager> self(this);
    platform::Tweens::To<float>(
        [self] { return self ? self->barCurrentRatio : 0.0f; },
        [self](float x) {
            if (UIManager* flow = self.get()) flow->SetFeatureBar(x);
        },
        barFinalRatio, 1.2f)
        .SetEase(platform::Ease::InOutSine)
        .SetUpdate(true)
        .SetTarget(*this)
        .OnComplete([self, allUnlocked] {
            UIManager* flow = self.get();
            if (!flow) return;
            // Gold already taken with the other button: nothing left to collect.
            if (!flow->isRewardCollected) SetButtonActive(flow->get, true);
            // The skin this win completes, the last one too; nothing once all were
            // complete before this win.
            if (!allUnlocked && flow->barFinalRatio >= 1 && !flow->IsFeatureSkinSelectedBefore() &&
                flow->IsFeatureSkinUnlocked())
                SetButtonActive(flow->selectSkinButton, true);
        });
    lastEndScreenTween.Reset();
}

void UIManager::ShowWinStars() {
    for (std::size_t i = 0; i < winStars.size(); ++i) {
        platform::Image* star = winStars[i].get();
        if (!star) continue;
        platform::Node& node = star->node();
        platform::Tweens::Kill(node);
        node.setLocalScale({0, 0, 0});
        if (static_cast<std::int32_t>(i) >= winStarCount) continue;
        platform::NodeTweens::LocalScale(node, 1, 0.3f)
            .SetEase(platform::Ease::OutBack)
            .SetDelay(0.2f + 0.35f * static_cast<float>(i))
            .SetUpdate(true);
    }
}

void UIManager::SetFeatureBar(float ratio) {
    barCurrentRatio = ratio;
    if (maskImage) {
        const float height = barBaseHeight + barHeightRange * ratio;
        maskImage->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Vertical, height);
    }
    SetText(featureRatioText, "%" + std::to_string(static_cast<int>(ratio * 100)));
}

CustomizationButton* UIManager::FeatureSkinButton() const {
    if (!customizationManager) return nullptr;
    const auto at = static_cast<std::size_t>(nextFeatureIndex + 1);
    return at < customizationManager->buttons.size() ? customizationManager->buttons[at].get() : nullptr;
}

bool UIManager::IsFeatureSkinSelectedBefore() const {
    const CustomizationButton* button = FeatureSkinButton();
    return !button || button->IsSelectedBefore();
}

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
    platform::Tweens::DelayedCall(
        2.5f,
        [self] {
            if (UIManager* flow = self.get()) flow->Continue();
        },
        true)
        .SetTarget(*this);
}

void UIManager::GetRVGold() { GetGold(); }

void UIManager::SelectNewSkin() {
    if (CustomizationButton* button = FeatureSkinButton()) button->OnSelectCustomization();
    SetButtonActive(selectSkinButton, false);
}

void UIManager::Menu() {
    lastEndScreenTween.Kill();
    // The menu runs no level behind it: no cars, no crashes, no out-of-moves check.
    looseTween.Kill();
    if (levelListManager) levelListManager->RemoveLevel();
    levelContent.Reset();
    TrafficController::IsInputsBlocked = true;
    OrbitalCamera::IsLocked = false;
    OnLevelEnd.Invoke();
    if (customizationManager) customizationManager->UpdateNotification();
    const std::int32_t reached = LastReachedLevel();
    SetText(playText, "PLAY LEVEL " + std::to_string(reached + 1));
    std::int32_t starTotal = 0;
    SetActive(GameScreen, false);
    SetActive(LevelMenu, true);

    // The old list goes at the end of the frame; a second opening in the same frame
    // finds the first one's buttons here too, so only the last build survives.
    for (LevelButton* old : node().GetComponentsInChildren<LevelButton>())
        if (!old->node().isDestroyed()) platform::Destroy(old->node());
    platform::Scene* scene = platform::Scene::Active();
    if (levelListManager && levelButton && scene) {
        for (std::int32_t a = static_cast<std::int32_t>(levelListManager->LevelList.size()) - 1; a >= 0; --a) {
            LevelButton* entry = levelButton.Instantiate(*scene, levelButtonParent.get());
            if (!entry) continue;
            SetText(entry->LevelText, std::to_string(a + 1));
            // The furthest level has stars only once won (the last level, played again).
            const std::int32_t stars = a <= reached ? LevelStars::Best(a) : 0;
            starTotal += stars;
            if (a == reached) {
                entry->SetCurrent();
                if (stars > 0) entry->SetStars(stars);
            } else if (a < reached) {
                entry->SetPlayed();
                entry->SetStars(stars);
            } else if (entry->Button) {
                entry->Button->interactable = false;
            }
            if (entry->Button) {
                platform::Ref<UIManager> self(this);
                entry->Button->onClick.AddListener([self, a] {
                    if (UIManager* flow = self.get()) flow->OnPlay(a);
                });
            }
        }
    }
    if (levelListManager)
        SetText(starTotalText, std::to_string(starTotal) + "/" +
                                   std::to_string(LevelStars::maxStars *
                                                  static_cast<std::int32_t>(levelListManager->LevelList.size())));
    FocusLevelByIndex(reached);
    ReadAhead(reached);
}

void UIManager::FocusLevelByIndex(std::int32_t index) {
    if (!scrollRect || !levelListManager || levelListManager->LevelList.empty()) return;
    const float position =
        static_cast<float>(index) / static_cast<float>(levelListManager->LevelList.size());
    scrollRect->setVerticalNormalizedPosition(position);
    // Once more a frame later, after the list has laid out its new buttons.
    platform::Ref<platform::ScrollRect> view = scrollRect;
    platform::Tweens::DelayedCall(0, [view, position] {
        if (view) view->setVerticalNormalizedPosition(position);
    }).SetTarget(*this);
}

void UIManager::UpdateUndoButton() {
    const int gold = goldCurrency ? goldCurrency->Amount() : 0;
    // Gold decides, as the price shows; once every health is spent there is no undo left.
    const bool healthLeft = healths.empty() || ErrorCount < static_cast<std::int32_t>(healths.size());
    const bool open = gold >= undoCost && healthLeft;
    if (undoButton) undoButton->interactable = open;
    if (undoGroup) undoGroup->alpha = open ? 1.0f : 0.6f;
    SetText(undoCostText, std::to_string(undoCost));
    ShowPrice(undoCostText.get(), undoCostColor, gold >= undoCost);
}

void UIManager::ShowPrice(platform::Text* label, const platform::Color& own, bool affordable) const {
    if (label) label->color = affordable ? own : kShortPriceColor;
}

std::string UIManager::NotEnoughGoldText(std::int32_t price) {
    return "NOT ENOUGH GOLD: NEED " + std::to_string(price);
}

void UIManager::RefuseUndo() {
    const int gold = goldCurrency ? goldCurrency->Amount() : 0;
    ShowRefusal(undoRefusal.get(), undoRefusalText.get(), undoButton.get(),
                gold < undoCost ? NotEnoughGoldText(undoCost) : "NO UNDOS LEFT IN THIS LEVEL");
}

void UIManager::RefuseSkip() {
    ShowRefusal(skipRefusal.get(), skipRefusalText.get(), skipLevel.get(), NotEnoughGoldText(skipLevelCost));
}

void UIManager::ShowRefusal(platform::CanvasGroup* note, platform::Text* text, platform::Button* button,
                            const std::string& why) {
    // Real time throughout: the lose screen and a frozen tutorial both stop game time.
    if (button) {
        platform::Node& face = button->node();
        // Completed, so a shake cut short leaves the button where it belongs.
        platform::Tweens::Kill(face, true);
        platform::NodeTweens::PunchPosition(face, {kRefusalShake, 0, 0}, 0.4f, 12, 0.6f).SetUpdate(true);
    }
    if (text) text->text = why;
    if (!note) return;
    platform::Tweens::Kill(*note);
    note->alpha = 1;
    note->node().SetActive(true);
    platform::Ref<platform::CanvasGroup> shown(note);
    platform::UiTweens::Fade(*note, 0, kRefusalFadeSeconds)
        .SetDelay(kRefusalSeconds)
        .SetUpdate(true)
        .OnComplete([shown] {
            if (shown) shown->node().SetActive(false);
        });
}

bool UIManager::CanUndo() const {
    const int gold = goldCurrency ? goldCurrency->Amount() : 0;
    const bool healthLeft = healths.empty() || ErrorCount < static_cast<std::int32_t>(healths.size());
    return levelContent && !IsLevelEnded && !IsMenuActive() && !undoRequested && !undo.IsReplaying() &&
           !CarTutorial::IsCarTutorialActive && undo.HasMoves() && gold >= undoCost && healthLeft;
}

void UIManager::Undo() {
    // Nothing to take back (or no gold, or no health left): the press costs nothing.
    if (!CanUndo()) return;
    // Paid when the undo is made (ServicePendingUndo): a game loop that never makes
    // it takes no gold for it.
    undoRequested = true;
}

bool UIManager::ServicePendingUndo(const std::function<void(float)>& runFrame, float frameTime) {
    if (!undoRequested) return false;
    undoRequested = false;
    if (!levelContent || IsLevelEnded || frameTime <= 0) return false;

    // The view the player has now stays: the replayed level frames the camera afresh.
    OrbitalCamera* orbit = OrbitalCamera::Instance();
    const float yaw = orbit ? orbit->yaw : 0, pitch = orbit ? orbit->pitch : 0, distance = orbit ? orbit->distance : 0;
    const float volume = platform::Audio::masterVolume();
    looseTween.Kill();
    lastEndScreenTween.Kill();

    // Negated in 64 bits, as the skip price is: content may set any int.
    if (goldCurrency)
        goldCurrency->AddCurrency(static_cast<int>(std::clamp<std::int64_t>(
            -static_cast<std::int64_t>(undoCost), std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    const double lastTapTime = undo.BeginReplay();
    CreateGame(CurrentLevel);
    platform::Input::SetSuspended(true);
    platform::Audio::SetMasterVolume(0);
    // The level's own clock, at full speed whatever a pause had set; bounded, so no
    // frame that fails to move the clock can hold the game here.
    const float timeScale = platform::Time::timeScale();
    platform::Time::setTimeScale(1);
    const double frameLimit = lastTapTime / static_cast<double>(frameTime) + 2;
    // Up to the frame before the taken-back tap; the next frame is the player's again.
    for (double replayed = 0; replayed < frameLimit && levelContent && !IsLevelEnded &&
                              undo.LevelTime() < lastTapTime - 1.5 * static_cast<double>(frameTime);
         ++replayed)
        runFrame(frameTime);
    platform::Time::setTimeScale(timeScale);
    platform::Audio::SetMasterVolume(volume);
    platform::Input::SetSuspended(false);
    undo.EndReplay();
    if (orbit && OrbitalCamera::Instance() == orbit) {
        orbit->yaw = yaw;
        orbit->pitch = pitch;
        orbit->distance = distance;
    }
    // The undo is the level's error: a health icon marked, the panel flashed.
    RevertCrash();
    UpdateUndoButton();
    ++undoCount;
    return true;
}

void UIManager::RecordMove(const CarWithAI& car) {
    // The car tutorial freezes the game until the player taps: a replay cannot
    // repeat it, so its taps are not taken back.
    if (CarTutorial::IsCarTutorialActive) undo.Spoil();
    if (levelContent) undo.Record(*levelContent, car);
    UpdateUndoButton();
}

CarWithAI* UIManager::DueReplayedMove() { return levelContent ? undo.DueCar(*levelContent) : nullptr; }

void UIManager::AddCrash() {}

void UIManager::CheckWin() {}

void UIManager::RevertCrash() {
    ErrorCount += 1;
    UpdateErrorCount();
    if (!errorPanel) return;
    errorPanel->color = platform::Color(0, 1, 0, 1);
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
        health->GetChild(0)->SetActive(static_cast<std::int32_t>(i) < ErrorCount);
    }
}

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
    return 0;
}
