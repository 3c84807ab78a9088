#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <functional>

#include <glm/vec2.hpp>

#include "game/flow/LevelReadAhead.h"
#include "game/flow/UndoPlayback.h"
#include "game/flow/WinFeatureBar.h"
#include "game/levels/LevelDifficulty.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/CallbackList.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace platform {
class AudioClip;
class AudioSource;
class Button;
class CanvasGroup;
class Image;
class Node;
class RectTransform;
class ScrollRect;
class Sprite;
}  // namespace platform

class CarWithAI;
class CustomizationButton;
class CurrencyData;
class CustomizationManager;
class LevelButton;
class LevelContent;
class LevelListManager;

/// The game flow controller: starts a level, counts the moves and crashes, decides
/// win and loss, shows the in-level display and the end screens, moves the player
/// on and remembers the furthest level reached. The level menu and the win screen
/// are its other faces and share its fields.
class UIManager : public platform::Component {
public:
    /// Gold price shown on the undo button.
    std::int32_t undoCost = 20;
    /// Gold price of skipping a lost level.
    std::int32_t skipLevelCost = 0;
    platform::Ref<LevelListManager> levelListManager;
    /// Ascending level indices at which features unlock (win screen).
    std::vector<std::int32_t> featureUnlockLevelIndexes;
    platform::Ref<platform::Node> LevelMenu;
    platform::Ref<platform::Node> GameScreen;
    platform::Ref<platform::Node> WinScreen;
    platform::Ref<platform::Node> LoseScreen;
    /// Badge for a newly available skin; switched by the skin screen.
    platform::Ref<platform::Node> skinNotification;
    /// Parent of the level menu's buttons.
    platform::Ref<platform::Node> levelButtonParent;
    /// Template of one level menu button.
    platform::TemplateRef<LevelButton> levelButton;
    /// Health icons; the first child of each marks one counted error.
    std::vector<platform::Ref<platform::Node>> healths;
    platform::Ref<platform::Button> playButton;
    platform::Ref<platform::Button> undoButton;
    platform::Ref<platform::Button> replay;
    platform::Ref<platform::Button> loseReplay;
    platform::Ref<platform::Button> get;
    platform::Ref<platform::Button> rvGet;
    platform::Ref<platform::Button> skipLevel;
    platform::Ref<platform::Button> menu;
    platform::Ref<platform::Button> selectSkinButton;
    platform::Ref<platform::Text> levelText;
    platform::Ref<platform::Text> timer;
    platform::Ref<platform::Text> goldText;
    platform::Ref<platform::Text> failHeader;
    platform::Ref<platform::Text> playText;
    platform::Ref<platform::Text> featureRatioText;
    platform::Ref<platform::Text> featureName;
    platform::Ref<platform::Text> undoCostText;
    platform::Ref<platform::Text> difficultyLabel;
    platform::Ref<platform::Text> skipLevelCostText;
    platform::Ref<platform::Text> winText;
    platform::Ref<platform::Text> crashCountText;
    /// Shows the moves left.
    platform::Ref<platform::Text> MoveCountText;
    /// Flashed green when an error is counted.
    platform::Ref<platform::Image> errorPanel;
    /// Its alpha dims the undo button when gold is short.
    platform::Ref<platform::CanvasGroup> undoGroup;
    /// Dims the skip button when gold is short; optional.
    platform::Ref<platform::CanvasGroup> skipGroup;
    /// Notes shown for a moment when a closed UNDO or SKIP is pressed (faded in and
    /// out as a whole), and the texts in them that say why; optional.
    platform::Ref<platform::CanvasGroup> undoRefusal;
    platform::Ref<platform::Text> undoRefusalText;
    platform::Ref<platform::CanvasGroup> skipRefusal;
    platform::Ref<platform::Text> skipRefusalText;
    /// The lose screen's "CRASHES {CrashCount}/{crashTarget}"; optional.
    platform::Ref<platform::Text> loseCrashCountText;
    std::shared_ptr<CurrencyData> goldCurrency;
    /// The level list's scroll view.
    platform::Ref<platform::ScrollRect> scrollRect;
    /// The feature progress bar; its height is animated.
    platform::Ref<platform::RectTransform> maskImage;
    /// Per-feature pictures and where they are shown (win screen).
    std::vector<platform::Ref<platform::Sprite>> backs;
    std::vector<platform::Ref<platform::Sprite>> frames;
    std::vector<platform::Ref<platform::Sprite>> contents;
    platform::Ref<platform::Image> back;
    platform::Ref<platform::Image> frame;
    platform::Ref<platform::Image> content;
    /// Per feature: bar height at ratio 0 (x) and at ratio 1 (y).
    std::vector<glm::vec2> heightRanges;
    std::vector<std::string> faeatureNames;
    /// Over the feature's picture: "NEXT SKIN", or that every skin is unlocked.
    platform::Ref<platform::Text> featureCaption;
    /// The win screen's stars, one per star a win can earn: each is scaled from
    /// nothing to full size when earned, one after the other.
    std::vector<platform::Ref<platform::Image>> winStars;
    /// The menu's count of stars earned over the catalogue: "12/300".
    platform::Ref<platform::Text> starTotalText;
    /// Plays the interface sounds.
    platform::Ref<platform::AudioSource> audioSource;
    platform::Ref<platform::AudioClip> winSound;
    platform::Ref<platform::AudioClip> startSound;
    platform::Ref<platform::AudioClip> coinSound;
    /// Played when a level is lost.
    platform::Ref<platform::AudioClip> loseSound;
    /// Every press on a button of the interface (platform::UiClickSound).
    platform::Ref<platform::AudioClip> clickSound;
    platform::Ref<CustomizationManager> customizationManager;
    /// Copied for every spawned car.
    platform::TemplateRef<CarWithAI> CarPrefab;
    /// Remaining time of a timed level, seconds of game time.
    float _timer = 0;
    /// Errors counted by RevertCrash: the undos of this level, one health icon each.
    std::int32_t ErrorCount = 0;
    /// Content of the level being played.
    platform::Ref<LevelContent> levelContent;
    /// Crashes caused in this level.
    std::int32_t CrashCount = 0;
    /// Moves left in this level.
    std::int32_t MoveCount = 0;
    /// The pending step of the current end-screen sequence.
    platform::Tween lastEndScreenTween;
    /// The pending out-of-moves check.
    platform::Tween looseTween;
    /// The feature the win screen shows.
    std::int32_t nextFeatureIndex = 0;
    /// Crashes needed in this level.
    std::int32_t crashTarget = 0;
    /// The stars of the win being shown (LevelStars::ForWin at the win).
    std::int32_t winStarCount = 0;
    /// The win's gold was paid: either gold button pays once per win, then neither
    /// pays nor schedules another continue.
    bool isRewardCollected = false;

    /// Called whenever a level ends (win or loss) and whenever the menu opens.
    static inline platform::CallbackList<> OnLevelEnd;
    /// Called with the level's index as a level is about to be made, before anything of
    /// it exists: a host that replays a level's taps seeds the randomness here.
    static inline platform::CallbackList<std::int32_t> OnLevelStarting;
    /// True from a win or loss until the next level starts.
    static inline bool IsLevelEnded = false;
    /// 0-based index of the level being played or last played.
    static inline std::int32_t CurrentLevel = 0;
    static constexpr const char* savePrefix = "saveData";

    /// The cached controller; while none is cached (or it was destroyed), the first
    /// active one in the scene, which is then cached.
    static UIManager* Instance();

    /// Furthest level the player may play (0-based), kept in the save store.
    static std::int32_t LastReachedLevel();
    static void SetLastReachedLevel(std::int32_t value);

    bool IsMenuActive() const;
    platform::Node* SkinNotification() const { return skinNotification.get(); }
    platform::Node* UndoButtonUI() const;
    std::int32_t GoldAmount() const { return 100; }

    /// One accepted tap: spends a move; the last one arms the 5 s out-of-moves check.
    void UseMove();
    /// One crash between two cars (through the streak banner).
    void OnCrash();
    void Win();
    void Lose();
    /// Hides the menu and starts `level`.
    void OnPlay(std::int32_t level);
    /// Starts `level`: a fresh copy from the catalogue, counters and labels reset.
    /// Leaves screens and pending delayed calls to the caller.
    void CreateGame(std::int32_t level);
    void Replay();
    void LoseRaplay();
    /// Pays the skip price and starts the level after the current one.
    void SkipLevel();
    /// After a win's gold: hides the win screen, advances LastReachedLevel where due
    /// and starts the furthest level.
    void Continue();
    /// Opens the level menu.
    void Menu();
    /// Reads level `level`'s file and prepares it on its template (its roads, models and
    /// the physics world), then (the first time in a game) builds the cars' meshes: a
    /// part a frame from the next frame on, while a screen waits for the player's tap,
    /// so that neither the tap which starts the level nor its first frame pays for them.
    /// A level that starts first calls the rest off.
    void ReadAhead(std::int32_t level);
    /// Scrolls the level list so that level `index` is in view.
    void FocusLevelByIndex(std::int32_t index);
    /// Pays the win's gold with flying coins; 2.5 s later, Continue.
    void GetGold();
    void GetRVGold();
    void SelectNewSkin();
    /// Takes back the last accepted tap of the level for `undoCost` gold: the level
    /// as it was just before it, the move given back. Each undo counts one error
    /// (RevertCrash), and a level allows one per health icon. The replay that brings
    /// the level back runs between frames (ServicePendingUndo).
    void Undo();
    /// Whether an undo may be bought now: a move to take back, gold for it, a health left.
    bool CanUndo() const;
    /// Run by the game loop after each frame: performs a requested undo by playing the
    /// level again from its start, through `runFrame` with frames of `frameTime`
    /// seconds and the player's input suspended. Returns whether it did.
    bool ServicePendingUndo(const std::function<void(float)>& runFrame, float frameTime);
    /// A tap on `car` was accepted (the tap input calls it after the car's tap response).
    void RecordMove(const CarWithAI& car);
    /// While an undo replays the level: the car whose recorded tap falls in this frame.
    CarWithAI* DueReplayedMove();
    bool IsReplayingMoves() const { return undo.IsReplaying(); }
    /// An undo was bought in this frame and waits for ServicePendingUndo.
    bool IsUndoPending() const { return undo.IsRequested(); }
    /// Undos done in this run of the game, for reports.
    int UndoCount() const { return undo.Count(); }
    void AddCrash();
    /// Called on every car exit; decides nothing.
    void CheckWin();
    void RevertCrash();
    /// UNDO pressed while closed: says why (the gold and its price, or every undo of
    /// the level used) and shakes the button; nothing is spent.
    void RefuseUndo();
    /// SKIP pressed without the gold for it: says so with the price and shakes it.
    void RefuseSkip();
    /// "NOT ENOUGH GOLD: NEED {price}".
    static std::string NotEnoughGoldText(std::int32_t price);
    void PlaySound(platform::AudioClip* clip);
    /// "{CrashCount}/{crashTarget}" in crashCountText.
    void UpadateCrashText();
    void UpdateUndoButton();
    void UpdateErrorCount();
    void UpdateTime();
    /// Saves a screen capture as Screenshots/level_N.png next to the data folder.
    void TakeScreenshot();
    static float DifficultyMultiplier(LevelDifficulty levelDifficulty);
    /// The clock text for `seconds`: "MM:SS", whole minutes and whole seconds.
    static std::string TimerText(float seconds);
    /// The countdown a timed level starts from: the level content's `levelTime`.
    static float LevelTimeOf(const LevelContent& content);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    /// A fresh attempt (not an undo's replay): announced, its moves and errors forgotten.
    void BeginAttempt(std::int32_t level);
    /// Ends the level once: false when it has ended already or the menu shows.
    bool ClaimEnding();
    /// The ending Win and Lose share: `sound`, the analytics `event`, taps blocked,
    /// the level-end callbacks, and `nextStep` after `delay` seconds of real time.
    void EndLevel(platform::AudioClip* sound, void (*event)(int), float delay, void (UIManager::*nextStep)());
    void ShowLoseScreen();
    /// Win screen steps at 2 s and 3 s after the win.
    void WinScreenText();
    void ShowWinScreen();
    /// The earned stars pop in one by one, in real time, while the bar fills.
    void ShowWinStars();
    /// The skin button of the feature shown; null when the manager has none for it.
    CustomizationButton* FeatureSkinButton() const;
    /// True when that skin was chosen before (or there is no button to offer).
    bool IsFeatureSkinSelectedBefore() const;
    /// True when that skin can be chosen now (its button is not locked).
    bool IsFeatureSkinUnlocked() const;
    /// A won furthest level unlocks the next one (not past the last level); a no-op
    /// once done for this win.
    void AdvanceLastReachedLevel();
    /// Index of the last level in the catalogue.
    std::int32_t LastLevelIndex() const;
    static std::string LastReachedLevelKey() { return std::string(savePrefix) + ".LastReachedLevel"; }

    UndoPlayback undo;
    LevelReadAhead readAhead;
    WinFeatureBar featureBar;
    // The price labels' own colours, kept from the content when the controller is made.
    platform::Color undoCostColor = platform::Color::white();
    platform::Color skipCostColor = platform::Color::white();

    static inline platform::Ref<UIManager> instance;
    static platform::StaticReset reset;
};
