/*
 * Exercises the skin screen together with the menu flow: locking by level, the notification badge,
 * saving the choice, exit colours and the button pictures. The furthest level reached decides
 * which buttons unlock, a click records the choice in the store, and returning to the menu
 * recomputes the badge. The current skin and the last colour index are static, so they outlive the
 * objects that use them, and the tests reset or overwrite them where that matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/economy/CustomizationButton.h"
#include "game/economy/CustomizationManager.h"
#include "game/economy/ExitColorManager.h"
#include "platform/content/Template.h"
#include "platform/render/PictureRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Services.h"
#include "support/FlowFixture.h"
#include "support/RoadFixture.h"
#include "support/SkinFixture.h"

namespace {

/// The game with a skin screen of four skins: "0" free, "1" at level 5, "2" never,
/// "3" at level 2; the menu badge is the controller's skinNotification.
class CustomizationScreenTest : public testing_support::FlowFixture {
protected:
    CustomizationScreenTest() : FlowFixture(std::vector<testing_support::FlowLevel>(10)) {
        flow->skinNotification = &CreateNode("Badge", holder);
        skins = &Screen();
        flow->customizationManager = skins;
    }

    CustomizationManager& Screen() {
        // The bodies are made only once, so a screen built a second time offers the same assets
        // and a skin can be compared across the simulated restart.
        if (bodies.empty())
            for (int i = 0; i < 4; ++i)
                bodies.emplace_back(std::make_shared<platform::Template>(
                    testing_support::RoadFixture::MakeBody(("Body " + std::to_string(i)).c_str())));
        return testing_support::MakeSkinScreen(*scene, *holder, {0, 5, -1, 2}, bodies);
    }

    CustomizationButton& Skin(std::size_t i) const { return *skins->buttons.at(i); }
    bool Badge() const { return flow->skinNotification->activeSelf(); }

    std::vector<platform::TemplateRef<CarSkin>> bodies;
    CustomizationManager* skins = nullptr;
};

TEST_F(CustomizationScreenTest, AFreshInstallSelectsTheDefaultSkinAndLocksTheOthersWithTheirCaptions) {
    Step();
    ASSERT_EQ(skins->buttons.size(), 4u);
    // The identifier is text, not a number, and the free skin is chosen without a click.
    EXPECT_EQ(CustomizationManager::LastSelectedCustomizationID(), "0");
    EXPECT_EQ(CustomizationManager::CurrentSkin.asset(), Skin(0).CarSkin.asset());
    EXPECT_TRUE(Skin(0).selectedFrame->activeSelf());
    EXPECT_TRUE(Skin(0).IsSelectedBefore());
    EXPECT_FALSE(Skin(0).NeedNotification());
    EXPECT_FALSE(Badge());

    EXPECT_EQ(Skin(1).lockedText->text, "Unlocks at Level 5");
    EXPECT_EQ(Skin(2).lockedText->text, "Comming soon");
    // The locked look must be complete: the button is off, the lock is shown, and frame, name and
    // selection are hidden.
    for (std::size_t i : {1u, 2u, 3u}) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(Skin(i).button->interactable);
        EXPECT_TRUE(Skin(i).lockedImage->activeSelf());
        EXPECT_FALSE(Skin(i).standerdFrame->activeSelf());
        EXPECT_FALSE(Skin(i).nameText->node().activeSelf());
        EXPECT_FALSE(Skin(i).selectedFrame->activeSelf());
    }
}

TEST_F(CustomizationScreenTest, SkinsUnlockWithTheFurthestLevelAndRaiseTheBadgeUntilChosenOnce) {
    Step();
    // Level 4 is just short of the requirement, 5 meets it exactly and 40 is far past it, so an
    // off-by-one in the comparison would show.
    const std::pair<int, bool> reached[] = {{4, false}, {5, true}, {40, true}};
    for (auto [level, unlocked] : reached) {
        SCOPED_TRACE(level);
        UIManager::SetLastReachedLevel(level);
        // No step or screen refresh comes in between: the lock state follows the reached level
        // directly.
        EXPECT_EQ(Skin(1).IsLocked(), !unlocked);
        EXPECT_TRUE(Skin(2).IsLocked()) << "-1 never unlocks";
        EXPECT_FALSE(Skin(2).NeedNotification());
    }
    UIManager::SetLastReachedLevel(5);
    // The badge is brought up to date on entering the menu, so Menu is called before each of the
    // badge checks that follow a change.
    flow->Menu();
    EXPECT_TRUE(Badge());

    // Opening the screen hides the badge although skins are still unchosen.
    skins->SetActive(true);
    EXPECT_FALSE(Badge());
    EXPECT_TRUE(skins->parent->activeSelf());
    EXPECT_TRUE(Skin(1).button->interactable);
    EXPECT_TRUE(Skin(1).standerdFrame->activeSelf());
    skins->SetActive(false);
    EXPECT_FALSE(skins->parent->activeSelf());
    flow->Menu();
    EXPECT_TRUE(Badge());

    // Choosing skin 1 once clears only its own claim on the badge; skin 3 keeps it raised until it
    // is clicked too.
    ASSERT_TRUE(Skin(1).button->Click());
    flow->Menu();
    EXPECT_TRUE(Badge()) << "skin 3 (level 2) is still unchosen";
    Skin(3).button->Click();
    flow->Menu();
    EXPECT_FALSE(Badge());
}

TEST_F(CustomizationScreenTest, TheSelectionMovesOnEveryButtonAndSurvivesARestart) {
    UIManager::SetLastReachedLevel(5);
    Step();
    skins->SetActive(true);
    ASSERT_TRUE(Skin(1).button->Click());
    EXPECT_TRUE(Skin(1).selectedFrame->activeSelf());
    EXPECT_FALSE(Skin(0).selectedFrame->activeSelf());
    EXPECT_EQ(CustomizationManager::CurrentSkin.asset(), Skin(1).CarSkin.asset());
    // The store holds JSON text, so the identifier is saved with its quotes, while the flag below
    // is a bare true under a key ending in the skin's identifier.
    EXPECT_EQ(platform::Services::store().GetString("customizationSaveData.LastSelectedCustomizationID"), "\"1\"");
    EXPECT_EQ(platform::Services::store().GetString("CustomizationButton.IsSelectedBefore.1"), "true");

    // A new screen over the same store, as after a restart.
    platform::DestroyImmediate(&skins->node());
    // The static skin would survive the old screen, so it is cleared to prove that the new screen
    // restores it from the store.
    CustomizationManager::CurrentSkin = {};
    skins = &Screen();
    Step();
    EXPECT_EQ(CustomizationManager::CurrentSkin.asset(), Skin(1).CarSkin.asset());
    EXPECT_TRUE(Skin(1).selectedFrame->activeSelf());
    EXPECT_FALSE(Skin(0).selectedFrame->activeSelf());
    EXPECT_TRUE(Skin(1).IsSelectedBefore());
}

TEST_F(CustomizationScreenTest, ExitColoursGoRoundFromTheLevelsOffsetOncePerLevel) {
    auto& colours = CreateNode("Colours").AddComponent<ExitColorManager>();
    const platform::Color red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1), white(1, 1, 1, 1);
    colours.colorList = {red, green, blue};
    EXPECT_EQ(ExitColorManager::Instance(), &colours);
    Step();
    flow->OnPlay(4);
    // A leftover index from earlier play is imitated here; the second start has to overwrite it.
    ExitColorManager::lastGivedColorIndex = 5;
    flow->OnPlay(4);  // every level start hands the colours out afresh
    // Level 4 with three colours begins at index 4 mod 3 = 1, green, then goes on to blue and
    // wraps round to red.
    EXPECT_EQ(colours.GetNewColor(), green);
    EXPECT_EQ(colours.GetNewColor(), blue);
    EXPECT_EQ(colours.GetNewColor(), red);
    EXPECT_TRUE(log.Errors().empty());
    // All three colours have been handed out in this level, so a fourth request falls back to
    // white and logs a message instead of repeating one.
    EXPECT_EQ(colours.GetNewColor(), white);
    EXPECT_TRUE(log.Contains("there is no new color"));
}

/// Stands in for the frontend: a flat picture per body, counted.
class CountingPictures : public platform::PictureRenderer {
public:
    int draws = 0;
    bool Draw(const platform::Node& tree, const platform::Color&, int width, int height,
              platform::Texture& into) override {
        ++draws;
        EXPECT_EQ(tree.parent(), nullptr) << "a copy in no scene";
        into.Fill(width, height, platform::Color(0.5f, 0.5f, 0.5f, 1));
        // Returning true reports that the picture was drawn into the texture.
        return true;
    }
};

TEST_F(CustomizationScreenTest, SkinPicturesAreDrawnFromTheBodiesOnceAndShownOnTheButtons) {
    Step();
    platform::Sprite swatch;
    for (std::size_t i = 0; i < 4; ++i) {
        Skin(i).preview = &CreateNode("Preview", &Skin(i).node()).AddComponent<platform::Image>();
        // The swatch is a local marker: comparing sprite addresses with it shows whether a button
        // still has its old image or has been given a drawn one.
        Skin(i).preview->sprite.Reset(&swatch);
    }
    skins->SetActive(true);
    EXPECT_EQ(Skin(1).preview->sprite.get(), &swatch) << "without a picture renderer the swatches stay";

    auto pictures = std::make_shared<CountingPictures>();
    // Installed only after the first opening, so the same screen is seen without a renderer and
    // then with one.
    platform::PictureRenderer::Install(pictures);
    skins->SetActive(true);
    skins->SetActive(false);
    skins->SetActive(true);
    // The screen has been opened twice since the renderer was installed, yet four bodies cost four
    // draws, so the pictures are kept between openings.
    EXPECT_EQ(pictures->draws, 4) << "one picture per body, drawn once";
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        platform::Sprite* shown = Skin(i).preview->sprite.get();
        ASSERT_NE(shown, &swatch);
        EXPECT_EQ(shown, skins->PictureOf(i)) << "the win screen asks for the same picture";
        EXPECT_EQ(shown->width, CustomizationManager::pictureSize);
    }
    // An index past the last skin gives null, not an error.
    EXPECT_EQ(skins->PictureOf(9), nullptr);
}

}  // namespace
