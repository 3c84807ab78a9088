#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UiKit.h"
#include "platform/math/Color.h"
#include "platform/content/TemplateRef.h"

namespace platform {
class Button;
class Node;
class Sprite;
}  // namespace platform

class CarSkin;
class CurrencyData;
class TutorialContent;
class CustomizationManager;
class PausePanel;
class SettingsPanel;
class TrafficController;
class UIManager;

/// Builds the game scene's interface: the screens on the portrait canvas, one
/// function each, in drawing order (later screens draw above earlier ones), and
/// the tutorial canvas above them. Made for one build and dropped after it.
class ScreenBuilder {
public:
    /// A car skin the skins screen offers: its shown name and its body template.
    struct Skin {
        std::string name;
        platform::TemplateRef<CarSkin> body;
        /// The body's paint, for its swatch.
        platform::Color paint;
    };
    /// Finds an interface picture by name (null when there is none).
    using SpriteLookup = std::function<platform::Sprite*(const std::string&)>;

    /// What the screens hang under and wire into.
    struct Targets {
        platform::Node& root;
        platform::Node& canvas;
        UIManager& flow;
        CustomizationManager& skinsManager;
        TrafficController& traffic;
        std::shared_ptr<CurrencyData> gold;
        const TutorialContent& tutorials;
    };

    /// `unlockLevels`: per skin, the level index it unlocks at (the first 0, ascending).
    ScreenBuilder(SpriteLookup sprites, const std::vector<Skin>& skins, const std::vector<int>& unlockLevels,
                  Targets targets);

    /// Every screen, in drawing order.
    void Build();

private:
    /// The first screen: the title, the scrolling level list, play and skins.
    void BuildLevelMenu();
    /// What a level shows: the top bar with moves and crashes, health marks, undo and replay.
    void BuildGameScreen();
    /// Debris, sparks and smoke at a crash, and the "+1"s that fly to the crash counter.
    void BuildCrashEffects();
    /// The banner that counts crashes in a row.
    void BuildStreakBanner();
    /// The reward card: gold, the next skin filling up, collect and watch-ad buttons.
    void BuildWinScreen();
    /// Out of moves: replay or skip for gold.
    void BuildLoseScreen();
    /// The skins grid, and the features the win screen counts towards.
    void BuildCustomizationScreen();
    /// Over a running level: resume, restart, or leave for the menu.
    void BuildPausePanel();
    /// From the menu: sound, music, haptics and quality switches, and quit where the run allows it.
    void BuildSettingsPanel();
    /// Escape steps back from whatever is on top (after the panels it closes).
    void BuildEscapeKey();
    /// The arrow that points at a car about to crash off screen.
    void BuildOffScreenIndicator();
    /// The gold counter and the coins that fly to it.
    void BuildGoldCounter();
    /// The small line at the bottom that shows while progress is not being saved.
    void BuildSaveNotice();
    /// Its own canvas above all else: hand widgets and the dimming overlay go here.
    void BuildTutorialCanvas();

    platform::Sprite* Sprite(const std::string& name) const { return sprites(name); }

    SpriteLookup sprites;
    const std::vector<Skin>& skins;
    const std::vector<int>& unlockLevels;
    UiKit ui;
    platform::Node& root;
    platform::Node& canvas;
    UIManager& flow;
    CustomizationManager& skinsManager;
    TrafficController& traffic;
    std::shared_ptr<CurrencyData> gold;
    const TutorialContent& tutorials;

    // Made by one screen, wired by a later one.
    platform::Button* pauseButton = nullptr;
    platform::Button* settingsButton = nullptr;
    PausePanel* pausePanel = nullptr;
    SettingsPanel* settingsPanel = nullptr;
};
