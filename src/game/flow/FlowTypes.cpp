/*
 * Binds the economy, level and flow classes to text names in a registry handed in by the caller.
 * Each class gets one chain: the opening call ties the type to its name, then further calls tie
 * names to member pointers or to small functions, so that code holding only a string can reach a
 * member. The names are plain strings with no compile-time link to the members beside them, while
 * the member pointers are checked by the compiler. Nothing is kept here between calls; the result
 * lives entirely in the registry.
 */
#include "game/flow/FlowTypes.h"

#include "game/economy/CurrencyData.h"
#include "game/economy/CustomizationManager.h"
#include "game/economy/UICurrency.h"
#include "game/flow/CrashStreakUI.h"
#include "game/flow/EscapeKey.h"
#include "game/flow/LevelButton.h"
#include "game/flow/OrbitalCamera.h"
#include "game/flow/PausePanel.h"
#include "game/flow/SettingsPanel.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelListManager.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

// Member pointers need the complete class, which is why the full header of each registered type is
// included above rather than a forward declaration. Renaming a member breaks the build here until
// its pointer is updated, but the string next to it stays as it was. Changing a string compiles
// without complaint and changes the name the registry knows, so whatever still uses the former
// name has to change with it.
void RegisterFlowTypes(platform::TypeRegistry& r) {
    // Registered as a data asset, unlike the other types here, which are components. UICurrency
    // accordingly holds its currency through a shared_ptr and not through the Ref it uses for its
    // text and image.
    r.DataAsset<CurrencyData>("CurrencyData")
        .Field("currencyShopKey", &CurrencyData::currencyShopKey)
        .Field("currencyImage", &CurrencyData::currencyImage)
        .Field("currencyKey", &CurrencyData::currencyKey)
        .Field("initialCurrencyAmount", &CurrencyData::initialCurrencyAmount);
    // Only the public links are named. The currency subscribed to and the subscription id are
    // private, belong to the running counter and are set up from Start on, so they have no place
    // among the named fields.
    r.Component<UICurrency>("UICurrency")
        .Field("currencyData", &UICurrency::currencyData)
        .Field("text", &UICurrency::text)
        .Field("currencyIcon", &UICurrency::currencyIcon);
    r.Component<LevelListManager>("LevelListManager")
        .Field("LevelList", &LevelListManager::LevelList)
        .Field("envList", &LevelListManager::envList)
        .Field("detailListIn", &LevelListManager::detailListIn)
        .Field("detailListOut", &LevelListManager::detailListOut);
    // The fields Image and Button share their names with platform types; the LevelButton::
    // qualification makes these pointers refer to the members.
    r.Component<LevelButton>("LevelButton")
        .Field("success", &LevelButton::success)
        .Field("current", &LevelButton::current)
        .Field("locked", &LevelButton::locked)
        .Field("Image", &LevelButton::Image)
        .Field("lockedsign", &LevelButton::lockedsign)
        .Field("roadOutline", &LevelButton::roadOutline)
        .Field("Button", &LevelButton::Button)
        .Field("LevelText", &LevelButton::LevelText)
        .Method("SetPlayed", &LevelButton::SetPlayed)
        .Method("SetCurrent", &LevelButton::SetCurrent);
    // is3DLocked is bound as a plain field as well as through ToggleLock. Writing the field sets
    // the member directly and does not run ToggleLock.
    r.Component<OrbitalCamera>("OrbitalCamera")
        .Field("t1", &OrbitalCamera::t1)
        .Field("t2", &OrbitalCamera::t2)
        .Field("t3", &OrbitalCamera::t3)
        .Field("target", &OrbitalCamera::target)
        .Field("distance", &OrbitalCamera::distance)
        .Field("minYAngle", &OrbitalCamera::minYAngle)
        .Field("maxYAngle", &OrbitalCamera::maxYAngle)
        .Field("yaw", &OrbitalCamera::yaw)
        .Field("pitch", &OrbitalCamera::pitch)
        .Field("is3DLocked", &OrbitalCamera::is3DLocked)
        .Method("ToggleLock", &OrbitalCamera::ToggleLock);
    // The running values currentCount and lastTapTime are named beside the banner's settings, so a
    // value given by name replaces the class default. That matters for lastTapTime: with its
    // default of -100, a first tap at 3 s comes 103 s after the "previous" one, over the 5 s
    // limit, and starts afresh; with 0 the gap would be 3 s and the streak would carry on. The
    // animation is left out, being built at run time.
    r.Component<CrashStreakUI>("CrashStreakUI")
        .Field("streaktext", &CrashStreakUI::streaktext)
        .Field("finalColor", &CrashStreakUI::finalColor)
        .Field("currentCount", &CrashStreakUI::currentCount)
        .Field("lastTapTime", &CrashStreakUI::lastTapTime);
    // Open goes through a lambda that fixes the call to one without arguments and drops any
    // result. A member pointer would carry the method's full signature, and default arguments are
    // not part of that. Resume and Restart are bound directly.
    r.Component<PausePanel>("PausePanel")
        .Field("panel", &PausePanel::panel)
        .Field("resumeButton", &PausePanel::resumeButton)
        .Field("restartButton", &PausePanel::restartButton)
        .Field("menuButton", &PausePanel::menuButton)
        .Field("flow", &PausePanel::flow)
        .Method("Open", [](PausePanel& p) { p.Open(); })
        .Method("Resume", &PausePanel::Resume)
        .Method("Restart", &PausePanel::Restart);
    // Fields only: sound, haptics and quality each pair a button with the text beside it, and no
    // action of this panel can be called by name through this chain.
    r.Component<SettingsPanel>("SettingsPanel")
        .Field("panel", &SettingsPanel::panel)
        .Field("openButton", &SettingsPanel::openButton)
        .Field("closeButton", &SettingsPanel::closeButton)
        .Field("soundButton", &SettingsPanel::soundButton)
        .Field("soundText", &SettingsPanel::soundText)
        .Field("hapticsButton", &SettingsPanel::hapticsButton)
        .Field("hapticsText", &SettingsPanel::hapticsText)
        .Field("qualityButton", &SettingsPanel::qualityButton)
        .Field("qualityText", &SettingsPanel::qualityText)
        .Field("quitButton", &SettingsPanel::quitButton);
    // These four references are what a press of Escape chooses between, one step at a time. Press
    // itself is not named here; it is reached from C++ only.
    r.Component<EscapeKey>("EscapeKey")
        .Field("flow", &EscapeKey::flow)
        .Field("pausePanel", &EscapeKey::pausePanel)
        .Field("settingsPanel", &EscapeKey::settingsPanel)
        .Field("customizationManager", &EscapeKey::customizationManager);
    // Costs, screens, buttons and sounds are named together with counters of the running level
    // such as CrashCount and MoveCount, so those too can be reached by name. Some names differ by
    // a single letter, as back and backs or frame and frames, and swapping two such strings would
    // still compile. PlayLastReachedLevel names no member: its lambda asks for the last reached
    // level when it is called, not at registration, and passes it to OnPlay, so the caller
    // supplies no level and gets the one current at that moment.
    r.Component<UIManager>("UIManager")
        .Field("undoCost", &UIManager::undoCost)
        .Field("skipLevelCost", &UIManager::skipLevelCost)
        .Field("levelListManager", &UIManager::levelListManager)
        .Field("featureUnlockLevelIndexes", &UIManager::featureUnlockLevelIndexes)
        .Field("LevelMenu", &UIManager::LevelMenu)
        .Field("GameScreen", &UIManager::GameScreen)
        .Field("WinScreen", &UIManager::WinScreen)
        .Field("LoseScreen", &UIManager::LoseScreen)
        .Field("skinNotification", &UIManager::skinNotification)
        .Field("levelButtonParent", &UIManager::levelButtonParent)
        .Field("levelButton", &UIManager::levelButton)
        .Field("healths", &UIManager::healths)
        .Field("playButton", &UIManager::playButton)
        .Field("undoButton", &UIManager::undoButton)
        .Field("replay", &UIManager::replay)
        .Field("loseReplay", &UIManager::loseReplay)
        .Field("get", &UIManager::get)
        .Field("rvGet", &UIManager::rvGet)
        .Field("skipLevel", &UIManager::skipLevel)
        .Field("menu", &UIManager::menu)
        .Field("selectSkinButton", &UIManager::selectSkinButton)
        .Field("levelText", &UIManager::levelText)
        .Field("timer", &UIManager::timer)
        .Field("goldText", &UIManager::goldText)
        .Field("failHeader", &UIManager::failHeader)
        .Field("playText", &UIManager::playText)
        .Field("featureRatioText", &UIManager::featureRatioText)
        .Field("featureName", &UIManager::featureName)
        .Field("undoCostText", &UIManager::undoCostText)
        .Field("difficultyLabel", &UIManager::difficultyLabel)
        .Field("skipLevelCostText", &UIManager::skipLevelCostText)
        .Field("winText", &UIManager::winText)
        .Field("crashCountText", &UIManager::crashCountText)
        .Field("MoveCountText", &UIManager::MoveCountText)
        .Field("errorPanel", &UIManager::errorPanel)
        .Field("undoGroup", &UIManager::undoGroup)
        .Field("skipGroup", &UIManager::skipGroup)
        .Field("undoRefusalText", &UIManager::undoRefusalText)
        .Field("skipRefusalText", &UIManager::skipRefusalText)
        .Field("loseCrashCountText", &UIManager::loseCrashCountText)
        .Field("goldCurrency", &UIManager::goldCurrency)
        .Field("scrollRect", &UIManager::scrollRect)
        .Field("maskImage", &UIManager::maskImage)
        .Field("backs", &UIManager::backs)
        .Field("frames", &UIManager::frames)
        .Field("contents", &UIManager::contents)
        .Field("back", &UIManager::back)
        .Field("frame", &UIManager::frame)
        .Field("content", &UIManager::content)
        .Field("heightRanges", &UIManager::heightRanges)
        .Field("faeatureNames", &UIManager::faeatureNames)
        .Field("audioSource", &UIManager::audioSource)
        .Field("winSound", &UIManager::winSound)
        .Field("startSound", &UIManager::startSound)
        .Field("coinSound", &UIManager::coinSound)
        .Field("customizationManager", &UIManager::customizationManager)
        .Field("CarPrefab", &UIManager::CarPrefab)
        .Field("_timer", &UIManager::_timer)
        .Field("ErrorCount", &UIManager::ErrorCount)
        .Field("CrashCount", &UIManager::CrashCount)
        .Field("MoveCount", &UIManager::MoveCount)
        .Field("nextFeatureIndex", &UIManager::nextFeatureIndex)
        .Field("crashTarget", &UIManager::crashTarget)
        .Method("Undo", &UIManager::Undo)
        .Method("LoseRaplay", &UIManager::LoseRaplay)
        .Method("Replay", &UIManager::Replay)
        .Method("GetGold", &UIManager::GetGold)
        .Method("GetRVGold", &UIManager::GetRVGold)
        .Method("SkipLevel", &UIManager::SkipLevel)
        .Method("Menu", &UIManager::Menu)
        .Method("SelectNewSkin", &UIManager::SelectNewSkin)
        .Method("PlayLastReachedLevel", [](UIManager& m) { m.OnPlay(UIManager::LastReachedLevel()); });
}
