/*
 * Creates the game's interface and crash effects as nodes with components, and stores references
 * to the pieces in the components that drive them at play time: the flow, the skins manager, the
 * traffic controller and the panels. Widgets are made through the shared `ui` kit, placed by
 * anchor, position and size, and then handed over with `Reset`, which does not take ownership; the
 * node tree keeps them alive. `Build` runs the steps in a fixed order, because later ones read
 * what earlier ones left in `flow` or in members such as `pauseButton`. Screens and notices that
 * start closed are written inactive.
 */
#include "ScreenBuilder.h"

#include <algorithm>
#include <utility>

#include "Palette.h"
#include "TutorialContent.h"
#include "game/economy/CurrencyData.h"
#include "game/economy/CustomizationButton.h"
#include "game/economy/CustomizationManager.h"
#include "game/economy/SaveNotice.h"
#include "game/economy/UICurrency.h"
#include "game/economy/UICurrencyAnimationController.h"
#include "game/flow/CrashEffects.h"
#include "game/flow/CrashStreakUI.h"
#include "game/flow/EscapeKey.h"
#include "game/flow/PausePanel.h"
#include "game/flow/SettingsPanel.h"
#include "game/flow/UIManager.h"
#include "game/vehicles/CarSkin.h"
#include "game/vehicles/OffScreenIndicator.h"
#include "game/vehicles/TrafficController.h"
#include "platform/core/Node.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

using platform::Color;
using platform::Node;
using platform::RectTransform;
using Align = platform::Text::Alignment;

namespace {

// The skins grid never has fewer cards than this. With 4 skins, cards 4 and 5 are fillers: no
// body, no name, the `kSoonPicture` and an unlock level of -1.
constexpr int kMinSkinButtons = 6;
// Above the tutorial canvas (10): a paused level shows the pause panel on top.
constexpr int kPauseSortingOrder = 20;
// Also the upper end of each entry in `flow.heightRanges`, so a mask at full height uncovers the
// whole picture and no more.
constexpr float kBarHeight = 360;  // the feature picture's side; the reveal mask grows to it
// The gap is 30, so the card itself is 330 high. That 30 is written out again in the card size,
// the card's y and the height of the scrolled content; change them together.
constexpr float kSkinCell = 360;   // a skin card's height with its gap

void SetActive(Node& node, bool active) {
    // Detached nodes run no hooks, so the flag alone is what the file keeps.
    node.SetActive(active);
}

}  // namespace

ScreenBuilder::ScreenBuilder(SpriteLookup lookup, const std::vector<Skin>& skinList,
                             const std::vector<int>& skinUnlockLevels, Targets targets)
    : sprites(std::move(lookup)),
      skins(skinList),
      unlockLevels(skinUnlockLevels),
      root(targets.root),
      canvas(targets.canvas),
      flow(targets.flow),
      skinsManager(targets.skinsManager),
      traffic(targets.traffic),
      gold(std::move(targets.gold)),
      tutorials(targets.tutorials) {
    // The kit gets these two pictures here, before any Build method makes a widget through it.
    // `Sprite` is called after the member list has stored the lookup.
    ui.rounded = Sprite("Rounded");
    ui.pill = Sprite("Pill");
}

// `BuildCrashEffects` dereferences `flow.GameScreen` and `flow.crashCountText`, so it must follow
// `BuildGameScreen`. The pause panel needs `pauseButton` from the game screen, the settings panel
// needs `settingsButton` from the menu, and the escape key needs both panels. Run it once per
// flow: `healths`, `winStars` and the feature lists are appended to and not cleared first, so a
// second run would double them.
void ScreenBuilder::Build() {
    BuildLevelMenu();
    BuildGameScreen();
    BuildCrashEffects();
    BuildStreakBanner();
    BuildWinScreen();
    BuildLoseScreen();
    BuildCustomizationScreen();
    BuildPausePanel();
    BuildSettingsPanel();
    BuildEscapeKey();
    BuildOffScreenIndicator();
    BuildGoldCounter();
    BuildSaveNotice();
    BuildTutorialCanvas();
}

// The one full screen that is left active; the game, win, lose and skins screens are each switched
// off as they are made. The level list gets no rows here: `flow.levelButtonParent` only names the
// node they belong under.
void ScreenBuilder::BuildLevelMenu() {
    Node& menu = ui.Fill(canvas, "LevelMenu").node();
    flow.LevelMenu.Reset(&menu);
    ui.FillBox(menu, "Shade", Color(kNight.r, kNight.g, kNight.b, 0.82f));
    ui.Label(menu, "Title", UiKit::top, {0, -200}, {1000, 130}, "CRASHROADS", 110, kYellow);
    ui.Label(menu, "Tagline", UiKit::top, {0, -300}, {1000, 60}, "TAP CARS.  CAUSE CRASHES.", 42, kSoft);
    platform::Image& scrollBack = ui.Box(menu, "LevelScroll", {{0.5f, 1}, {0.5f, 1}}, {0, -370}, {820, 1000},
                                         Color(0, 0, 0, 0.28f), Sprite("Panel"));
    {
        // From below the tagline down to the star total over play: a taller screen shows
        // more levels at once.
        RectTransform& back = *scrollBack.node().GetComponent<RectTransform>();
        // Size and position are relative to the anchors, so they are set again after the anchors
        // change. Hung by its top edge, the box is the screen's height less 890: on a screen 1920
        // high it is 1030 high, starting 370 below the top and ending 520 above the bottom. The
        // star total, centred at 460 and 76 high, ends at 498 and so stays clear of it.
        back.setAnchors({0.5f, 0}, {0.5f, 1});
        back.setSizeDelta({820, -(370 + 520)});
        back.setAnchoredPosition({0, -370});
    }
    // The back is the viewport: it carries both the scrolling and the mask that clips rows outside
    // it, while the list below it is the content that moves.
    auto& scroll = scrollBack.node().AddComponent<platform::ScrollRect>();
    scrollBack.node().AddComponent<platform::RectMask>();
    RectTransform& listRect = ui.Rect(scrollBack.node(), "LevelList", UiKit::top, {0, 0}, {0, 0});
    // Anchored along the whole top edge with the pivot at the top, so the list takes the
    // viewport's width and a growing height extends downwards, leaving the first row in place.
    listRect.setAnchors({0, 1}, {1, 1});
    listRect.setPivot({0.5f, 1});
    listRect.setSizeDelta({0, 0});
    auto& layout = listRect.node().AddComponent<platform::VerticalLayoutGroup>();
    layout.paddingLeft = layout.paddingRight = 40;
    layout.paddingTop = layout.paddingBottom = 36;
    layout.spacing = 28;
    scroll.content.Reset(&listRect);
    flow.scrollRect.Reset(&scroll);
    flow.levelButtonParent.Reset(&listRect.node());

    // The stars earned over the whole catalogue, between the list and play.
    platform::Image& totalBack =
        ui.Box(menu, "StarTotal", UiKit::bottom, {0, 460}, {300, 76}, Color(0, 0, 0, 0.35f), Sprite("Pill"));
    totalBack.raycastTarget = false;
    ui.Box(totalBack.node(), "Star", UiKit::left, {52, 0}, {56, 56}, kYellow, Sprite("Star")).raycastTarget = false;
    flow.starTotalText.Reset(&ui.Label(totalBack.node(), "Count", {{1, 0.5f}, {1, 0.5f}}, {-30, 0}, {190, 64}, "0/0",
                                       48, kWhite, true, Align::MiddleRight));

    // Above the save notice's strip along the bottom edge.
    platform::Button& play = ui.Button(menu, "Play", UiKit::bottom, {0, 300}, {760, 190}, kGreen, "");
    flow.playButton.Reset(&play);
    // The button itself is given an empty caption; the words are a label of their own, so that
    // `flow.playText` can point at them and the level number can change.
    flow.playText.Reset(&ui.FillLabel(play.node(), "PlayText", "PLAY LEVEL 1", 74, kWhite));
    // Kept in a member because the panel it opens does not exist yet; `BuildSettingsPanel` passes
    // it on as `openButton`.
    settingsButton = &ui.Button(menu, "SettingsButton", UiKit::topLeft, {150, -80}, {240, 100}, kBlue, "SETTINGS", 40);
    platform::Button& skinsButton = ui.Button(menu, "Skins", UiKit::bottom, {0, 140}, {420, 110}, kPurple, "SKINS", 52);
    // The method is named by a string, which the compiler does not check: renaming `Open` in the
    // skins manager means changing it here as well. The same holds for `Close` on the skins screen
    // and `Open` on the pause panel.
    skinsButton.onClick.persistentCalls.Add(skinsManager, "Open");
    platform::Image& badge =
        ui.Box(skinsButton.node(), "SkinBadge", UiKit::topRight, {-10, -10}, {70, 70}, kRed, Sprite("Disc"));
    ui.FillLabel(badge.node(), "Mark", "!", 50, kWhite);
    badge.raycastTarget = false;
    // The badge starts hidden, and the flow holds the badge's node and not its image, so the disc
    // and its mark show and hide together.
    SetActive(badge.node(), false);
    flow.skinNotification.Reset(&badge.node());

}

// Builds the screen over a running level, written inactive. The crash popups are added to this
// same node later, by `BuildCrashEffects`.
void ScreenBuilder::BuildGameScreen() {
    Node& game = ui.Fill(canvas, "GameScreen").node();
    SetActive(game, false);
    flow.GameScreen.Reset(&game);
    platform::Image& bar = ui.Box(game, "TopBar", {{0.5f, 1}, {0.5f, 1}}, {0, 30}, {1120, 350}, kPanel, Sprite("Panel"));
    // The bar covers the upper part of the street. As a raycast target it would take taps meant
    // for the cars beneath; the other purely decorative pieces here switch it off for the same
    // reason.
    bar.raycastTarget = false;
    // Leaving a level goes through the pause panel, which asks first.
    pauseButton = &ui.Button(game, "PauseButton", UiKit::topLeft, {130, -80}, {200, 100}, kBlue, "PAUSE", 44);
    platform::Text& levelText = ui.Label(game, "Level", UiKit::top, {0, -80}, {460, 100}, "LEVEL 1", 76, kWhite);
    flow.levelText.Reset(&levelText);
    flow.difficultyLabel.Reset(&ui.Label(game, "Difficulty", UiKit::top, {0, -150}, {400, 50}, "", 42, kRed));
    flow.timer.Reset(&ui.Label(game, "Timer", UiKit::top, {0, -225}, {400, 80}, "", 64, kYellow));

    // `side` is the horizontal anchor and also picks the sign of the offset: 0 puts the box 175
    // inwards from the left edge, 1 puts it 175 inwards from the right. The exact comparison with
    // 0 holds because the callers pass the literals 0 and 1. Only the value's text is returned;
    // the caption is never changed afterwards through this result.
    auto counter = [&](const char* name, float side, const char* caption, const std::string& value) -> platform::Text& {
        platform::Image& box = ui.Box(game, name, {{side, 1}}, {side == 0 ? 175.0f : -175.0f, -215}, {290, 150},
                                      Color(0, 0, 0, 0.3f));
        box.raycastTarget = false;
        ui.Label(box.node(), "Caption", UiKit::top, {0, -30}, {280, 44}, caption, 36, kSoft);
        return ui.Label(box.node(), "Value", UiKit::bottom, {0, 52}, {280, 90}, value, 76, kWhite);
    };
    flow.MoveCountText.Reset(&counter("Moves", 0, "MOVES", "3"));
    flow.crashCountText.Reset(&counter("Crashes", 1, "CRASHES", "0/1"));

    // Health icons on a white strip that flashes green for a counted error: one per
    // undo the level allows, so they sit on top of the UNDO button they belong to.
    platform::Image& strip = ui.Box(game, "Healths", {{0, 0}, {0.5f, 0}}, {200, 212}, {210, 56}, kWhite);
    strip.raycastTarget = false;
    flow.errorPanel.Reset(&strip);
    for (int i = 0; i < 3; ++i) {
        // The hearts stand at x -66, 0 and 66, each 44 wide, so they span 176 of the strip's 210
        // with gaps of 22. They enter `flow.healths` from left to right.
        platform::Image& heart = ui.Box(strip.node(), "Health", UiKit::centre, {-66.0f + 66.0f * i, 0}, {44, 44}, kRed,
                                        Sprite("Disc"));
        heart.raycastTarget = false;
        platform::Text& mark = ui.FillLabel(heart.node(), "Lost", "X", 38, Color(0.15f, 0.15f, 0.2f, 1));
        // The flow is given only the heart's node, so the X has to remain its child to be found
        // from there. It starts hidden: no health is lost yet.
        SetActive(mark.node(), false);
        flow.healths.push_back(&heart.node());
    }

    platform::Button& undo = ui.Button(game, "Undo", {{0, 0}, {0, 0}}, {50, 50}, {300, 150}, kBlue, "");
    // With the pivot in the lower left corner, {50, 50} is the margin to the screen's corner and
    // the button covers x 50 to 350, y 50 to 200. The hearts' strip starts at 212, centred on x
    // 200, and the refusal note at 284, above the strip's top at 268. Moving or resizing the
    // button means moving those two.
    undo.node().GetComponent<RectTransform>()->setPivot({0, 0});
    ui.Label(undo.node(), "Caption", UiKit::top, {0, -45}, {280, 60}, "UNDO", 50, kWhite);
    ui.Box(undo.node(), "Coin", UiKit::bottom, {-40, 42}, {50, 50}, kWhite, Sprite("Coin"));
    flow.undoCostText.Reset(&ui.Label(undo.node(), "UndoCost", UiKit::bottom, {30, 42}, {120, 56}, "20", 44, kYellow));
    flow.undoButton.Reset(&undo);
    // The group sits on the button's own node, so it covers the caption, the coin and the cost as
    // well as the face.
    flow.undoGroup.Reset(&undo.node().AddComponent<platform::CanvasGroup>());
    // Why a closed UNDO does nothing, shown for a moment above its hearts.
    platform::Image& undoNote =
        ui.Box(game, "UndoRefusal", {{0, 0}, {0, 0}}, {50, 284}, {640, 70}, Color(0, 0, 0, 0.72f));
    undoNote.raycastTarget = false;
    flow.undoRefusal.Reset(&undoNote.node().AddComponent<platform::CanvasGroup>());
    platform::Text& undoWhy = ui.FillLabel(undoNote.node(), "Text", "", 38, kRed);
    undoWhy.raycastTarget = false;
    flow.undoRefusalText.Reset(&undoWhy);
    SetActive(undoNote.node(), false);
    platform::Button& replay = ui.Button(game, "Replay", {{1, 0}, {1, 0}}, {-50, 50}, {300, 150}, kOrange, "REPLAY", 50);
    // The mirror image of UNDO: the pivot in the lower right corner makes {-50, 50} the margin to
    // that corner.
    replay.node().GetComponent<RectTransform>()->setPivot({1, 0});
    flow.replay.Reset(&replay);

    // Where a tap reached no car: a dot the tap input places and fades.
    platform::Image& miss = ui.Box(game, "TapMiss", UiKit::centre, {0, 0}, {56, 56}, Color(1, 1, 1, 0.85f), Sprite("Disc"));
    miss.raycastTarget = false;
    SetActive(miss.node(), false);
    // The dot lives on the game screen, but it is the traffic controller and not the flow that
    // gets it.
    traffic.missMarker.Reset(&miss);
}

void ScreenBuilder::BuildStreakBanner() {
    platform::Text& streak =
        ui.Label(canvas, "StreakBanner", UiKit::centre, {0, 380}, {1040, 150}, "CRASH STREAK X1", 96, kClear);
    // A dark band and drop shadow round the yellow, so it reads over sunlit streets and night ones.
    streak.outlineColor = Color(0.06f, 0.04f, 0.12f, 0.95f);
    streak.outlineWidth = 6;
    streak.raycastTarget = false;
    // The banner is a child of the canvas and not of the game screen, and its node stays active:
    // it starts in `kClear` instead of being switched off, and `finalColor` holds the yellow it is
    // to be shown in.
    auto& streakUi = streak.node().AddComponent<CrashStreakUI>();
    streakUi.streaktext.Reset(&streak);
    streakUi.finalColor = kYellow;

}

// Works in two places: the particle emitters are nodes under the scene root, out in the world,
// while the "+1" labels go on the game screen. Both are tied together by the one `CrashEffects`
// component.
void ScreenBuilder::BuildCrashEffects() {
    Node& holder = root.AddChild("CrashEffects");
    auto& effects = holder.AddComponent<CrashEffects>();
    using Emitter = platform::ParticleEmitter;
    // Cars are some 10 units long and the ground lies about 1.5 below the burst.
    auto emitter = [&](const char* name, Emitter::Shape shape, Emitter::Blend blend, int most) -> Emitter& {
        auto& e = holder.AddChild(name).AddComponent<Emitter>();
        e.shape = shape;
        e.blend = blend;
        e.maxParticles = most;
        e.floorOffset = 1.5f;
        // A seed worked out from the settings gives the same scene file on each build. Smoke and
        // flash share a shape but differ in count, 160 against 16, so their seeds differ: 160 *
        // 7919 = 1267040 against 16 * 7919 = 126704, each plus the shape. Two emitters with the
        // same count and shape would get the same seed.
        e.randomSeed = static_cast<std::uint64_t>(most) * 7919u + static_cast<std::uint64_t>(shape);
        return e;
    };
    Emitter& smoke = emitter("Smoke", Emitter::Shape::Billboard, Emitter::Blend::Alpha, 160);
    smoke.lifetimeMin = 1.1f, smoke.lifetimeMax = 2.0f;
    smoke.speedMin = 3, smoke.speedMax = 8;
    smoke.upward = 0.8f;
    // The only emitter of the four with gravity pointing up: the smoke keeps rising while drag
    // slows its burst, and it swells from 4 to 12 as it fades out.
    smoke.gravity = {0, 3, 0};
    smoke.drag = 1.6f;
    smoke.startSize = 4, smoke.endSize = 12;
    smoke.startColor = Color(0.42f, 0.41f, 0.43f, 0.55f), smoke.endColor = Color(0.7f, 0.7f, 0.72f, 0);
    Emitter& debris = emitter("Debris", Emitter::Shape::Cube, Emitter::Blend::Alpha, 200);
    debris.lifetimeMin = 1.1f, debris.lifetimeMax = 1.8f;
    debris.speedMin = 8, debris.speedMax = 22;
    debris.upward = 0.7f;
    // A piece falling from rest needs about 0.27 s for the 1.5 units to the floor (the root of 2 *
    // 1.5 / 40). That is well within its life of at least 1.1 s, so there is time for `bounciness`
    // to show. Start and end colour differ only in alpha, so the pieces fade without changing hue.
    debris.gravity = {0, -40, 0};
    debris.drag = 0.3f;
    debris.bounciness = 0.35f;
    debris.startSize = 1.3f, debris.endSize = 0.8f, debris.sizeJitter = 0.5f;
    debris.startColor = Color(0.2f, 0.21f, 0.24f, 1), debris.endColor = Color(0.2f, 0.21f, 0.24f, 0);
    Emitter& sparks = emitter("Sparks", Emitter::Shape::Streak, Emitter::Blend::Additive, 400);
    // Sparks live under a second but start up to 45 units a second, about twice the debris' top
    // speed. Additive blending makes overlapping ones brighter, and they cool from pale yellow to
    // orange while fading.
    sparks.lifetimeMin = 0.3f, sparks.lifetimeMax = 0.7f;
    sparks.speedMin = 18, sparks.speedMax = 45;
    sparks.upward = 0.4f;
    sparks.gravity = {0, -35, 0};
    sparks.drag = 1.2f;
    sparks.bounciness = 0.4f;
    sparks.startSize = 1.1f, sparks.endSize = 0.5f;
    sparks.stretch = 0.05f;
    sparks.startColor = Color(1, 0.95f, 0.6f, 1), sparks.endColor = Color(1, 0.4f, 0.05f, 0);
    // The moment of impact: a short hot glare.
    Emitter& flash = emitter("Flash", Emitter::Shape::Billboard, Emitter::Blend::Additive, 16);
    flash.lifetimeMin = 0.14f, flash.lifetimeMax = 0.2f;
    flash.speedMin = 0, flash.speedMax = 0.5f;
    // No gravity and almost no speed: the glare stays at the point of impact for its 0.2 s at
    // most, so a small particle limit is enough.
    flash.gravity = {0, 0, 0};
    flash.startSize = 6, flash.endSize = 10, flash.sizeJitter = 0.15f;
    flash.startColor = Color(1, 0.9f, 0.6f, 0.8f), flash.endColor = Color(1, 0.5f, 0.1f, 0);
    effects.flash.Reset(&flash);
    effects.smoke.Reset(&smoke);
    effects.debris.Reset(&debris);
    effects.sparks.Reset(&sparks);

    // The "+1"s: above the top bar, below the banners; enough for a pile-up.
    Node& game = *flow.GameScreen;
    for (int i = 0; i < 6; ++i) {
        platform::Text& popup = ui.Label(game, "CrashPopup", {{0, 0}, {0, 0}}, {0, 0}, {220, 130}, "+1", 96, kYellow);
        popup.outlineColor = Color(0.06f, 0.04f, 0.12f, 0.95f);
        popup.outlineWidth = 6;
        popup.raycastTarget = false;
        // Placed by its centre on the crash, and so landing centred on the counter.
        popup.node().GetComponent<RectTransform>()->setPivot({0.5f, 0.5f});
        // The labels wait switched off as a fixed set of six. They are anchored to the screen's
        // lower left corner, so a position given to one is measured from there to the label's
        // centre.
        SetActive(popup.node(), false);
        effects.popups.emplace_back(&popup);
    }
    // Points at the crash count's text itself, not at its box, so this is the spot the popups land
    // on.
    effects.crashCounter.Reset(flow.crashCountText->node().GetComponent<RectTransform>());
}

// The win screen has three layers of position: the reward and the next skin sit on the card, while
// the stars and the skin button are children of the screen, placed outside the card's edges.
void ScreenBuilder::BuildWinScreen() {
    Node& win = ui.Fill(canvas, "WinScreen").node();
    SetActive(win, false);
    flow.WinScreen.Reset(&win);
    ui.FillBox(win, "Shade", kShade);
    Node& winCard = ui.Box(win, "Card", UiKit::centre, {0, 0}, {940, 1360}, kPanel, Sprite("Panel")).node();
    flow.winText.Reset(&ui.Label(winCard, "WinText", UiKit::top, {0, -110}, {900, 120}, "Level 1 Complete!", 80, kYellow));
    ui.Box(winCard, "RewardCoin", UiKit::top, {-90, -250}, {110, 110}, kWhite, Sprite("Coin"));
    flow.goldText.Reset(&ui.Label(winCard, "GoldText", UiKit::top, {60, -250}, {220, 120}, "100", 96, kWhite, true,
                                  Align::MiddleLeft));
    // The next skin: its picture rises inside its frame as the bar fills.
    platform::Image& back = ui.Box(winCard, "FeatureBack", UiKit::centre, {0, 40}, {kBarHeight, kBarHeight}, kWhite,
                                   Sprite("FeatureBack"));
    flow.back.Reset(&back);
    RectTransform& mask = ui.Rect(back.node(), "FeatureMask", UiKit::bottom, {0, 0}, {kBarHeight, kBarHeight * 0.4f});
    // Fixed at its lower edge, the mask uncovers the picture from the bottom up as its height
    // grows. It starts at 0.4 of 360, that is 144, until the flow sets a height.
    mask.setPivot({0.5f, 0});
    mask.node().AddComponent<platform::RectMask>();
    flow.maskImage.Reset(&mask);
    platform::Image& contentImage = ui.Box(mask.node(), "FeatureContent", {{0.5f, 0}, {0.5f, 0}}, {0, 0},
                                           {kBarHeight, kBarHeight}, kWhite, Sprite(SkinPicture(1)));
    // The picture keeps its full size and stands on the mask's lower edge, so changing the mask's
    // height only cuts it off higher or lower; it is neither moved nor squeezed. Skin 0 is free,
    // so skin 1 is the first one to show here.
    contentImage.node().GetComponent<RectTransform>()->setPivot({0.5f, 0});
    flow.content.Reset(&contentImage);
    // A child of the back and not of the mask, otherwise the frame would be cut off along with the
    // picture.
    platform::Image& frame = ui.Box(back.node(), "FeatureFrame", UiKit::centre, {0, 0}, {kBarHeight, kBarHeight},
                                    kYellow, Sprite("Frame"));
    flow.frame.Reset(&frame);
    flow.featureCaption.Reset(
        &ui.Label(winCard, "NextSkin", UiKit::centre, {0, 280}, {800, 60}, "NEXT SKIN", 42, kSoft));
    // The win's stars crown the card, the middle one larger: dim slots, and in each
    // the lit star the flow grows from nothing when it is earned.
    for (int i = 0; i < 3; ++i) {
        // The outer stars are 140 wide at x -190 and 190, y 760; the middle one is 180 wide at y
        // 790. Their lower edges lie at 690 and 700, just above the card's top edge at 680.
        const float side = i == 1 ? 180.0f : 140.0f;
        platform::Image& slot = ui.Box(win, "StarSlot", UiKit::centre, {-190.0f + 190.0f * i, i == 1 ? 790.0f : 760.0f},
                                       {side, side}, Color(0.22f, 0.26f, 0.42f, 1), Sprite("Star"));
        slot.raycastTarget = false;
        platform::Image& star =
            ui.Box(slot.node(), "Star", UiKit::centre, {0, 0}, {side, side}, kYellow, Sprite("Star"));
        star.raycastTarget = false;
        // Only the lit star is handed over, in order from left to right. The slot behind it stays
        // as it is, so a star not earned still shows its dim place.
        flow.winStars.emplace_back(&star);
    }
    flow.featureName.Reset(&ui.Label(winCard, "FeatureName", UiKit::centre, {0, -200}, {800, 80}, "", 62, kWhite));
    flow.featureRatioText.Reset(
        &ui.Label(winCard, "FeatureRatio", UiKit::centre, {0, -280}, {400, 80}, "%0", 70, kYellow));
    platform::Button& getButton = ui.Button(winCard, "Get", UiKit::bottom, {0, 250}, {700, 170}, kGreen, "COLLECT", 70);
    flow.get.Reset(&getButton);
    platform::Button& rvGet = ui.Button(winCard, "RvGet", UiKit::bottom, {0, 90}, {460, 110}, kBlue, "WATCH AD", 46);
    flow.rvGet.Reset(&rvGet);
    platform::Button& selectSkin =
        ui.Button(win, "SelectSkin", UiKit::centre, {0, -790}, {640, 130}, kPurple, "USE NEW SKIN", 56);
    // Hidden until there is a new skin to use. It stands below the card: its top edge is at -725,
    // the card's lower edge at -680.
    SetActive(selectSkin.node(), false);
    flow.selectSkinButton.Reset(&selectSkin);

}

// Offers the two ways on from a failed level, replaying it or paying to skip it, with the note for
// a refused skip between the two buttons.
void ScreenBuilder::BuildLoseScreen() {
    Node& lose = ui.Fill(canvas, "LoseScreen").node();
    SetActive(lose, false);
    flow.LoseScreen.Reset(&lose);
    ui.FillBox(lose, "Shade", kShade);
    Node& loseCard = ui.Box(lose, "Card", UiKit::centre, {0, 0}, {900, 900}, kPanel, Sprite("Panel")).node();
    flow.failHeader.Reset(&ui.Label(loseCard, "FailHeader", UiKit::top, {0, -150}, {860, 140}, "OUT OF MOVE", 92, kRed));
    // How far the level got: the crashes reached against its target.
    flow.loseCrashCountText.Reset(
        &ui.Label(loseCard, "CrashCount", UiKit::top, {0, -270}, {860, 80}, "CRASHES 0/1", 60, kSoft));
    platform::Button& loseReplay =
        ui.Button(loseCard, "LoseReplay", UiKit::centre, {0, 10}, {680, 170}, kGreen, "REPLAY", 70);
    flow.loseReplay.Reset(&loseReplay);
    // Made without a caption of its own, since the words, the coin and the cost share the face:
    // the words start at the left edge, and the cost is aligned to the right so that longer
    // numbers grow towards the coin.
    platform::Button& skip = ui.Button(loseCard, "Skip", UiKit::bottom, {0, 150}, {680, 150}, kOrange, "");
    ui.Label(skip.node(), "Caption", {{0, 0.5f}, {0, 0.5f}}, {50, 0}, {360, 100}, "SKIP LEVEL", 56, kWhite, true, Align::MiddleLeft);
    ui.Box(skip.node(), "Coin", UiKit::right, {-150, 0}, {64, 64}, kWhite, Sprite("Coin"));
    flow.skipLevelCostText.Reset(
        &ui.Label(skip.node(), "SkipCost", {{1, 0.5f}, {1, 0.5f}}, {-30, 0}, {110, 90}, "50", 56, kWhite, true, Align::MiddleRight));
    flow.skipLevel.Reset(&skip);
    flow.skipGroup.Reset(&skip.node().AddComponent<platform::CanvasGroup>());
    // Why a closed SKIP does nothing, between it and REPLAY.
    platform::Image& skipNote = ui.Box(loseCard, "SkipRefusal", UiKit::bottom, {0, 272}, {680, 64}, Color(0, 0, 0, 0.45f));
    // Measured from the card's lower edge, SKIP ends at 225 and REPLAY starts at 375; the note
    // fills 240 to 304 and touches neither.
    skipNote.raycastTarget = false;
    flow.skipRefusal.Reset(&skipNote.node().AddComponent<platform::CanvasGroup>());
    platform::Text& skipWhy = ui.FillLabel(skipNote.node(), "Text", "", 38, kRed);
    skipWhy.raycastTarget = false;
    flow.skipRefusalText.Reset(&skipWhy);
    SetActive(skipNote.node(), false);

}

void ScreenBuilder::BuildCustomizationScreen() {
    Node& custom = ui.Fill(canvas, "CustomizationScreen").node();
    SetActive(custom, false);
    // This screen is opened and closed by the skins manager, not by the flow, so the manager holds
    // its root.
    skinsManager.parent.Reset(&custom);
    ui.FillBox(custom, "Shade", kNight);
    ui.Label(custom, "Title", UiKit::top, {0, -190}, {1000, 120}, "SKINS", 100, kYellow);
    // Two cards a row in a scrolling view between the title and BACK: every skin at a
    // size that shows it, however many there are.
    const std::size_t buttonCount = std::max<std::size_t>(kMinSkinButtons, skins.size());
    // Rounded up, so an odd last card gets a row to itself: 7 cards make 4 rows.
    const std::size_t rows = (buttonCount + 1) / 2;
    platform::Image& view =
        ui.Box(custom, "SkinScroll", UiKit::top, {0, -290}, {1000, 1360}, Color(0, 0, 0, 0.2f), Sprite("Panel"));
    view.node().GetComponent<RectTransform>()->setPivot({0.5f, 1});
    auto& scroll = view.node().AddComponent<platform::ScrollRect>();
    view.node().AddComponent<platform::RectMask>();
    RectTransform& gridRect = ui.Rect(view.node(), "SkinButtons", UiKit::top, {0, 0}, {0, 0});
    gridRect.setAnchors({0, 1}, {1, 1});
    gridRect.setPivot({0.5f, 1});
    // One cell per row plus 30, which leaves the same margin under the last row as above the
    // first. 3 rows give 1110, which fits the view's 1360; 4 rows give 1470 and have to scroll.
    gridRect.setSizeDelta({0, kSkinCell * static_cast<float>(rows) + 30});
    scroll.content.Reset(&gridRect);
    Node& grid = gridRect.node();
    skinsManager.buttonParent.Reset(&grid);
    const float cell = kSkinCell;
    for (std::size_t i = 0; i < buttonCount; ++i) {
        const bool real = i < skins.size();
        const std::string id = std::to_string(i);
        const float x = i % 2 == 0 ? -240.0f : 240.0f;
        const float y = -30.0f - (cell - 30) * 0.5f - cell * static_cast<float>(i / 2);
        // `y` is the card's centre: rows 0 and 1 lie at -195 and -555, so the first card covers
        // -30 to -360 and the next starts at -390. Columns at -240 and 240 with cards 440 wide
        // leave 40 between them.
        platform::Image& face = ui.Box(grid, "Skin " + id, UiKit::top, {x, y}, {440, cell - 30}, kPanel);
        auto& button = face.node().AddComponent<platform::Button>();
        auto& skin = face.node().AddComponent<CustomizationButton>();
        // The ID is the skin's place in the list, so putting a new skin anywhere but last changes
        // the ID of each one after it.
        skin.ID = id;
        if (real) skin.CarSkin = skins[i].body;
        // -1 marks a card without an unlock level: a filler, or a skin beyond the end of
        // `unlockLevels`. It also selects the other caption for the locked card below.
        skin.unlockLevel = real && i < unlockLevels.size() ? unlockLevels[i] : -1;
        skin.button.Reset(&button);
        const glm::vec2 inner{440, cell - 30};
        platform::Image& standard = ui.Box(face.node(), "Frame", UiKit::centre, {0, 0}, inner, kSoft, Sprite("Frame"));
        skin.standerdFrame.Reset(&standard.node());
        // The swatch in the body's paint; the game draws the body itself over it where it can.
        const float side = std::max(60.0f, cell - 150);
        // With cells of 360, `side` is 210 and the preview 294 by 210. The lower limit of 60 would
        // only matter for cells under 210. `preserveAspect` keeps the picture's own proportions
        // inside that wider box.
        platform::Image& preview = ui.Box(face.node(), "Preview", UiKit::centre, {0, 25}, {side * 1.4f, side}, kWhite,
                                          Sprite(real ? SkinPicture(i) : std::string(kSoonPicture)));
        preview.preserveAspect = true;
        skin.preview.Reset(&preview);
        skin.nameText.Reset(&ui.Label(face.node(), "Name", UiKit::bottom, {0, 45}, {420, 60},
                                      real ? skins[i].name : "", 44, kWhite));
        // Locked: the card darkened with a padlock over the car, and when it unlocks.
        Node& locked = ui.Box(face.node(), "Locked", UiKit::centre, {0, 0}, inner, Color(0.03f, 0.04f, 0.1f, 0.8f)).node();
        platform::Image& lock =
            ui.Box(locked, "Lock", UiKit::centre, {0, 25}, {110, 110}, Color(0.1f, 0.12f, 0.2f, 0.95f), Sprite("Disc"));
        ui.Box(lock.node(), "Shackle", UiKit::centre, {0, 14}, {44, 50}, kSoft, Sprite("Frame"));
        ui.Box(lock.node(), "Body", UiKit::centre, {0, -14}, {58, 42}, kSoft, Sprite("Rounded"));
        // The caption the button writes at its start, so the closed screen reads right too.
        const std::string caption = skin.unlockLevel == -1 ? std::string("Comming soon")
                                                           : "Unlocks at Level " + std::to_string(skin.unlockLevel);
        skin.lockedText.Reset(&ui.Label(locked, "LockedText", UiKit::bottom, {0, 45}, {420, 60}, caption, 38, kSoft));
        // The overlay is left active on each card, free skin included, and the yellow frame is
        // left off: the file holds the locked look, and `CustomizationButton` is given both nodes
        // to set the real state.
        skin.lockedImage.Reset(&locked);
        // 16 larger than the card in each direction, so the yellow frame stands out 8 beyond each
        // edge and around the standard frame.
        platform::Image& selected = ui.Box(face.node(), "Selected", UiKit::centre, {0, 0}, inner + glm::vec2(16, 16),
                                           kYellow, Sprite("Frame"));
        SetActive(selected.node(), false);
        skin.selectedFrame.Reset(&selected.node());
    }
    platform::Button& close = ui.Button(custom, "Close", UiKit::bottom, {0, 140}, {520, 140}, kBlue, "BACK", 60);
    close.onClick.persistentCalls.Add(skinsManager, "Close");

    // Features: skin i + 1 unlocks at its button's level and is what the win screen's bar runs towards.
    for (std::size_t i = 1; i < skins.size() && i < unlockLevels.size(); ++i) {
        // These six lists are read by a common index, so an entry must be added to all of them or
        // to none. The loop starts at 1 because skin 0 has nothing to unlock: with unlock levels
        // 0, 4, 9 there are two features, and feature 0 is skin 1 at level 4. The shorter of the
        // two source lists sets the end.
        flow.featureUnlockLevelIndexes.push_back(unlockLevels[i]);
        flow.faeatureNames.push_back(skins[i].name);
        flow.heightRanges.emplace_back(0, kBarHeight);
        flow.backs.push_back(Sprite("FeatureBack"));
        flow.frames.push_back(Sprite("Frame"));
        flow.contents.push_back(Sprite(SkinPicture(i)));
    }
}

void ScreenBuilder::BuildPausePanel() {
    // A canvas of its own above the tutorial's, whose banners and hands would cover it.
    Node& pauseCanvas = root.AddChild("PauseCanvas");
    pauseCanvas.layer = 5;
    pauseCanvas.AddComponent<platform::Canvas>().sortingOrder = kPauseSortingOrder;
    RectTransform::Of(pauseCanvas);
    Node& holder = ui.Fill(pauseCanvas, "Pause").node();
    // The component goes on the holder, which stays active; only the child `Panel` is switched off
    // and on. So the closed panel still has a live component for the pause button to call.
    auto& pause = holder.AddComponent<PausePanel>();
    pausePanel = &pause;
    pause.flow.Reset(&flow);
    Node& panel = ui.Fill(holder, "Panel").node();
    SetActive(panel, false);
    pause.panel.Reset(&panel);
    ui.FillBox(panel, "Shade", kShade);
    Node& card = ui.Box(panel, "Card", UiKit::centre, {0, 0}, {860, 900}, kPanel, Sprite("Panel")).node();
    ui.Label(card, "Title", UiKit::top, {0, -130}, {800, 130}, "PAUSED", 100, kYellow);
    pause.resumeButton.Reset(&ui.Button(card, "Resume", UiKit::centre, {0, 90}, {640, 160}, kGreen, "RESUME", 66));
    pause.restartButton.Reset(&ui.Button(card, "Restart", UiKit::centre, {0, -100}, {640, 140}, kOrange, "RESTART", 58));
    platform::Button& leave = ui.Button(card, "Menu", UiKit::centre, {0, -270}, {640, 140}, kBlue, "MENU", 58);
    pause.menuButton.Reset(&leave);
    // MENU has two users: the pause panel and the flow both hold the same button.
    flow.menu.Reset(&leave);
    // The button belongs to the game screen and was made earlier; if there is none, the panel is
    // built without anything on screen that opens it.
    if (pauseButton) pauseButton->onClick.persistentCalls.Add(pause, "Open");
}

// Arranged like the pause panel, an active holder with a hidden `Panel` child, but on the main
// canvas, and without a persistent call: the component is given the button that opens it.
void ScreenBuilder::BuildSettingsPanel() {
    Node& holder = ui.Fill(canvas, "Settings").node();
    auto& settings = holder.AddComponent<SettingsPanel>();
    settingsPanel = &settings;
    settings.openButton.Reset(settingsButton);
    Node& panel = ui.Fill(holder, "Panel").node();
    SetActive(panel, false);
    settings.panel.Reset(&panel);
    ui.FillBox(panel, "Shade", kShade);
    Node& card = ui.Box(panel, "Card", UiKit::centre, {0, 0}, {860, 1620}, kPanel, Sprite("Panel")).node();
    ui.Label(card, "Title", UiKit::top, {0, -130}, {800, 130}, "SETTINGS", 96, kYellow);
    // Sound and music share a row, each half as wide.
    platform::Button& sound = ui.Button(card, "Sound", UiKit::centre, {-165, 450}, {310, 150}, kGreen, "", 46);
    // Two buttons 310 wide at -165 and 165 leave 20 between them and together span 640, the width
    // of the rows below. Each switch has an empty caption and a label of its own, so the component
    // can rewrite the ON or OFF part.
    settings.soundButton.Reset(&sound);
    settings.soundText.Reset(&ui.FillLabel(sound.node(), "Caption", "SOUND: ON", 46, kWhite));
    platform::Button& music = ui.Button(card, "Music", UiKit::centre, {165, 450}, {310, 150}, kGreen, "", 46);
    settings.musicButton.Reset(&music);
    settings.musicText.Reset(&ui.FillLabel(music.node(), "Caption", "MUSIC: ON", 46, kWhite));
    platform::Button& haptics = ui.Button(card, "Haptics", UiKit::centre, {0, 270}, {640, 150}, kGreen, "", 58);
    settings.hapticsButton.Reset(&haptics);
    settings.hapticsText.Reset(&ui.FillLabel(haptics.node(), "Caption", "HAPTICS: ON", 58, kWhite));
    platform::Button& quality = ui.Button(card, "Quality", UiKit::centre, {0, 90}, {640, 150}, kGreen, "", 58);
    settings.qualityButton.Reset(&quality);
    settings.qualityText.Reset(&ui.FillLabel(quality.node(), "Caption", "QUALITY: HIGH", 58, kWhite));
    platform::Button& motion = ui.Button(card, "ReduceMotion", UiKit::centre, {0, -90}, {640, 150}, kGreen, "", 52);
    settings.reduceMotionButton.Reset(&motion);
    settings.reduceMotionText.Reset(&ui.FillLabel(motion.node(), "Caption", "REDUCE MOTION: OFF", 52, kWhite));
    platform::Button& share = ui.Button(card, "ShareData", UiKit::centre, {0, -270}, {640, 150}, kGreen, "", 52);
    settings.shareDataButton.Reset(&share);
    settings.shareDataText.Reset(&ui.FillLabel(share.node(), "Caption", "SHARE DATA: ON", 52, kWhite));
    settings.quitButton.Reset(&ui.Button(card, "Quit", UiKit::centre, {0, -450}, {640, 140}, kRed, "QUIT GAME", 58));
    settings.closeButton.Reset(&ui.Button(card, "Close", UiKit::bottom, {0, 120}, {520, 140}, kBlue, "BACK", 60));
}

// The component gets the flow, both panels and the skins manager, so one key can act on whichever
// is open. The panel pointers are read here, at build time; running this before the panels are
// built would store pointers that do not lead to them.
void ScreenBuilder::BuildEscapeKey() {
    auto& escape = canvas.AddComponent<EscapeKey>();
    escape.flow.Reset(&flow);
    escape.pausePanel.Reset(pausePanel);
    escape.settingsPanel.Reset(settingsPanel);
    escape.customizationManager.Reset(&skinsManager);
}

void ScreenBuilder::BuildOffScreenIndicator() {
    Node& indicatorNode = ui.Fill(canvas, "OffScreenIndicator").node();
    auto& indicator = indicatorNode.AddComponent<OffScreenIndicator>();
    platform::Image& arrow = ui.Box(indicatorNode, "Arrow", UiKit::centre, {0, 0}, {90, 90}, kOrange, Sprite("Arrow"));
    arrow.raycastTarget = false;
    platform::Image& marker = ui.Box(indicatorNode, "Marker", UiKit::centre, {0, 0}, {120, 120}, kOrange, Sprite("Frame"));
    marker.raycastTarget = false;
    // The component takes the rectangles and not the images, as it has to place them on the
    // screen-wide node they share. The traffic controller then gets the component itself.
    indicator._uiArrow.Reset(arrow.node().GetComponent<RectTransform>());
    indicator._uiIndicator.Reset(marker.node().GetComponent<RectTransform>());
    traffic.offScreenIndicator.Reset(&indicator);

}

void ScreenBuilder::BuildGoldCounter() {
    platform::Image& counterBack =
        ui.Box(canvas, "GoldCounter", UiKit::topRight, {-40, -30}, {300, 110}, Color(0, 0, 0, 0.45f));
    // With the pivot in the upper right corner, the counter keeps 40 from the right edge and 30
    // from the top. It hangs on the canvas, outside the separate screens, so switching one of them
    // off does not hide it.
    counterBack.node().GetComponent<RectTransform>()->setPivot({1, 1});
    counterBack.raycastTarget = false;
    auto& goldCounter = counterBack.node().AddComponent<UICurrency>();
    goldCounter.currencyData = gold;
    platform::Image& goldIcon =
        ui.Box(counterBack.node(), "Icon", UiKit::left, {60, 0}, {86, 86}, kWhite, Sprite("Coin"));
    goldIcon.raycastTarget = false;
    goldCounter.currencyIcon.Reset(&goldIcon);
    goldCounter.text.Reset(&ui.Label(counterBack.node(), "Amount", {{1, 0.5f}, {1, 0.5f}}, {-24, 0}, {180, 90}, "0", 60, kWhite,
                                     true, Align::MiddleRight));

    Node& flight = ui.Fill(canvas, "CoinFlight").node();
    auto& coins = canvas.AddComponent<UICurrencyAnimationController>();
    coins.currencyParent.Reset(&flight);
    platform::Image& coinTemplate = ui.Box(flight, "Coin", UiKit::centre, {0, 0}, {90, 90}, kWhite, Sprite("Coin"));
    coinTemplate.raycastTarget = false;
    // The pattern coin stays hidden under the same node that the controller receives as
    // `currencyParent`. The controller itself is on the canvas, not on this inactive node.
    SetActive(coinTemplate.node(), false);
    coins.currencyImage.Reset(&coinTemplate);

}

void ScreenBuilder::BuildSaveNotice() {
    // A strip along the bottom edge, below the menu's buttons and a level's UNDO and REPLAY.
    platform::Image& back = ui.Box(canvas, "SaveNotice", UiKit::bottom, {0, 4}, {640, 40}, Color(0, 0, 0, 0.6f));
    // Standing on its lower edge, the strip covers y 4 to 44, while UNDO and REPLAY start at 50
    // and the menu's SKINS button at 85. A taller strip would run under them.
    back.node().GetComponent<RectTransform>()->setPivot({0.5f, 0});
    // It tells, it does not take taps: the cars under it stay playable.
    back.raycastTarget = false;
    // The words come from the component's own constant, so the text is kept in one place.
    ui.FillLabel(back.node(), "Text", SaveNotice::noticeText, 28, kRed).raycastTarget = false;
    SetActive(back.node(), false);
    // The component sits on the canvas because the strip starts inactive; it needs an active node
    // from which to switch the strip on.
    canvas.AddComponent<SaveNotice>().notice.Reset(&back.node());
}

// Given the scene root and not `canvas`, since the tutorial has a canvas of its own, sorted below
// the pause panel's.
void ScreenBuilder::BuildTutorialCanvas() { tutorials.BuildCanvas(root); }
