/*
 * Follows the win screen after a level is won: the skin progress bar, the offer of a newly
 * completed skin, the stars and the paying of the reward. WinLevel makes a level the furthest
 * reached, wins it and steps to where the bar starts; a further 1.3 s lets the bar finish, and the
 * collect button and a skin offer can appear then. Collecting pays at once but moves to the next
 * level after another delay, so the tests also check what a press or an opened menu does in
 * between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/economy/CustomizationButton.h"
#include "game/economy/CustomizationManager.h"
#include "game/flow/LevelStars.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/FlowFixture.h"
#include "support/SkinFixture.h"

namespace {

/// Twenty-five levels, features unlocking at [4, 9, 14] with skin buttons 0 to 3.
class WinScreenTest : public testing_support::FlowFixture {
protected:
    // Twenty-five levels leave room to win levels past the last unlock at 14. Feature n belongs to
    // skin button n + 1, since button 0 opens at level 0 and the others at 4, 9 and 14.
    WinScreenTest() : FlowFixture(std::vector<testing_support::FlowLevel>(25)) {
        flow->featureUnlockLevelIndexes = {4, 9, 14};
        flow->heightRanges = {{0, 100}, {10, 110}, {20, 220}};
        flow->faeatureNames = {"Taxi", "Bus", "Racer"};
        flow->featureName = &Label("FeatureName");
        flow->featureRatioText = &Label("Ratio");
        flow->featureCaption = &Label("Caption");
        flow->maskImage = &platform::RectTransform::Of(CreateNode("Bar", holder));
        skins = &testing_support::MakeSkinScreen(*scene, *holder, {0, 4, 9, 14});
        flow->customizationManager = skins;
    }

    /// Wins `level`, the furthest reached, and steps to the bar's first frame.
    void WinLevel(int level) {
        // The furthest level is set first because the win moves it on from there, and it also lets
        // a loop go back to a lower level.
        UIManager::SetLastReachedLevel(level);
        Play(level);
        flow->Win();
        StepSeconds(3.02);
    }

    platform::Image& StarImage() { return CreateNode("Star", holder).AddComponent<platform::Image>(); }
    bool SkinOffered() const { return flow->selectSkinButton->node().activeSelf(); }
    float BarHeight() const { return flow->maskImage->sizeDelta().y; }

    CustomizationManager* skins = nullptr;
};

struct BarCase {
    int level;
    int feature;
    const char* from;
    const char* to;
    float finalHeight;
    bool offersSkin;
};

TEST_F(WinScreenTest, TheBarRunsFromTheLevelsShareToTheNextAndOffersAnUnchosenCompletedSkin) {
    // The final height follows the feature's range: winning level 6 fills 3/5 of the stretch from
    // 4 to 9, so the bar ends at 10 + 0.6 * 100 = 70. Levels 8, 3 and 13 come just before an
    // unlock, so their bars fill up and the skin is offered.
    const BarCase cases[] = {
        {6, 1, "%40", "%60", 70, false},   {8, 1, "%80", "%100", 110, true}, {3, 0, "%75", "%100", 100, true},
        {13, 2, "%80", "%100", 220, true},  // the last skin is offered as the others are
        {0, 0, "%0", "%25", 25, false},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        WinLevel(c.level);
        EXPECT_EQ(flow->winText->text, "Level " + std::to_string(c.level + 1) + " Complete!");
        EXPECT_EQ(flow->nextFeatureIndex, c.feature);
        EXPECT_EQ(flow->featureName->text, flow->faeatureNames[static_cast<std::size_t>(c.feature)]);
        EXPECT_EQ(flow->featureCaption->text, "NEXT SKIN");
        EXPECT_EQ(flow->featureRatioText->text, c.from);
        EXPECT_FALSE(flow->get->node().activeSelf());
        // At 0.6 s the bar is still moving, so its ratio is neither end value; after 1.25 s in all
        // it has arrived.
        StepSeconds(0.6);
        EXPECT_NE(flow->featureRatioText->text, c.from);
        EXPECT_NE(flow->featureRatioText->text, c.to);
        EXPECT_FALSE(flow->get->node().activeSelf());
        StepSeconds(0.65);
        EXPECT_EQ(flow->featureRatioText->text, c.to);
        EXPECT_NEAR(BarHeight(), c.finalHeight, 0.01f);
        EXPECT_TRUE(flow->get->node().activeSelf());
        EXPECT_EQ(SkinOffered(), c.offersSkin);
        flow->WinScreen->SetActive(false);
    }
}

TEST_F(WinScreenTest, ASkinChosenBeforeIsNotOfferedAndTheOfferSelectsTheFeaturesSkin) {
    // Button 2 is the skin of feature 1, the one completed by winning level 8.
    skins->buttons[2]->SetIsSelectedBefore(true);
    WinLevel(8);
    StepSeconds(1.3);
    EXPECT_FALSE(SkinOffered());

    WinLevel(3);
    StepSeconds(1.3);
    ASSERT_TRUE(SkinOffered());
    flow->selectSkinButton->Click();
    EXPECT_FALSE(SkinOffered());
    EXPECT_EQ(CustomizationManager::LastSelectedCustomizationID(), "1");
    EXPECT_TRUE(skins->buttons[1]->IsSelectedBefore());
    EXPECT_TRUE(skins->buttons[1]->selectedFrame->activeSelf());
    EXPECT_FALSE(skins->buttons[0]->selectedFrame->activeSelf());
}

TEST_F(WinScreenTest, TheOfferedSkinIsAlreadyUnlockedAndALockedOneIsNotOffered) {
    // The win that completes the bar unlocks the next level, and with it the skin,
    // before the offer appears.
    WinLevel(8);
    EXPECT_EQ(UIManager::LastReachedLevel(), 9);
    StepSeconds(1.3);
    ASSERT_TRUE(SkinOffered());
    EXPECT_FALSE(skins->buttons[2]->IsLocked());

    // A skin that opens later than its feature's bar completes is not offered.
    skins->buttons[2]->unlockLevel = 12;
    WinLevel(8);
    StepSeconds(1.3);
    EXPECT_TRUE(skins->buttons[2]->IsLocked());
    EXPECT_FALSE(SkinOffered());
}

TEST_F(WinScreenTest, TheRewardIsPaidOncePerWinWhicheverButtonIsPressedAndHowOften) {
    struct Case {
        const char* name;
        std::vector<const char*> presses;  // "get" or "rv", in order, all before the continue
    };
    const Case cases[] = {
        {"collect, then watch ad three times", {"get", "rv", "rv", "rv"}},
        {"watch ad first, then both", {"rv", "rv", "get", "rv"}},
        {"collect twice", {"get", "get"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gold->SetAmount(0);
        WinLevel(3);
        StepSeconds(1.3);  // the bar has finished: both buttons are on screen
        for (const char* press : c.presses) {
            (std::string(press) == "get" ? flow->get : flow->rvGet)->Click();
            StepSeconds(0.3);
        }
        // 100 whatever the presses: the first one pays, and the clicks after it add nothing.
        EXPECT_EQ(gold->Amount(), 100);
        EXPECT_FALSE(flow->get->node().activeSelf());
        EXPECT_FALSE(flow->rvGet->IsInteractable());
        StepSeconds(5);  // every continue a press could have scheduled is due
        EXPECT_EQ(UIManager::CurrentLevel, 4);
        EXPECT_EQ(UIManager::LastReachedLevel(), 4);
        EXPECT_FALSE(flow->WinScreen->activeSelf());
    }
    // The next win pays again.
    WinLevel(4);
    StepSeconds(1.3);
    EXPECT_TRUE(flow->rvGet->IsInteractable());
    flow->rvGet->Click();
    EXPECT_EQ(gold->Amount(), 200);
}

TEST_F(WinScreenTest, PastTheLastSkinTheScreenShowsItCompleteAndSaysEverySkinIsUnlocked) {
    // Level 14 is the last unlock itself and 20 lies well past it; both must give the last feature
    // with a full bar from the first frame.
    for (int level : {14, 20}) {
        SCOPED_TRACE("level " + std::to_string(level));
        WinLevel(level);
        EXPECT_EQ(flow->nextFeatureIndex, 2);
        EXPECT_EQ(flow->featureCaption->text, "ALL SKINS UNLOCKED");
        EXPECT_EQ(flow->featureName->text, "Racer");
        EXPECT_EQ(flow->featureRatioText->text, "%100");
        StepSeconds(1.3);
        EXPECT_EQ(flow->featureRatioText->text, "%100");
        EXPECT_NEAR(BarHeight(), 220, 0.01f);
        EXPECT_TRUE(flow->get->node().activeSelf());
        EXPECT_FALSE(SkinOffered()) << "nothing was completed by this win";
        flow->WinScreen->SetActive(false);
    }

    // No features at all: a full bar and nothing to offer.
    flow->featureUnlockLevelIndexes.clear();
    WinLevel(5);
    StepSeconds(1.3);
    EXPECT_EQ(flow->featureRatioText->text, "%100");
    EXPECT_FALSE(SkinOffered());

    // A list whose first step has no width (unlocked at level 0), won past: the last, full.
    flow->featureUnlockLevelIndexes = {0, 3, 5};
    // Level 6 is past the last unlock at 5, so the last feature's range of 20 to 220 applies at
    // its full height.
    WinLevel(6);
    StepSeconds(1.3);
    EXPECT_EQ(flow->featureRatioText->text, "%100");
    EXPECT_NEAR(BarHeight(), 220, 0.01f);
}

TEST_F(WinScreenTest, TheWinsStarsAreKeptAndPopInOneByOneInRealTime) {
    flow->winStars = {&StarImage(), &StarImage(), &StarImage()};
    auto scale = [this](std::size_t i) { return flow->winStars[i]->node().localScale().x; };
    struct Case {
        int movesUsed;  // of the fixture's budget of 3
        int stars;
        int best;  // kept for the level after this win
    };
    // Played in this order on one level: a worse replay keeps the best.
    const Case cases[] = {{2, 2, 2}, {3, 1, 2}, {1, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.movesUsed) + " moves used");
        UIManager::SetLastReachedLevel(6);
        Play(6);
        for (int i = 0; i < c.movesUsed; ++i) flow->UseMove();
        platform::Time::setTimeScale(0);  // the screen runs in real time, frozen game or not
        flow->Win();
        EXPECT_EQ(flow->winStarCount, c.stars);
        EXPECT_EQ(LevelStars::Best(6), c.best);
        // Times count from the win: no star shows at 3.1 s, the first is growing at 3.4 s, and at
        // 4.4 s the earned ones have reached full size while the rest stay at 0.
        StepSeconds(3.1);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(scale(i), 0) << "star " << i;
        StepSeconds(0.3);  // the first is growing, the second not yet
        EXPECT_GT(scale(0), 0);
        EXPECT_EQ(scale(1), 0);
        StepSeconds(1.0);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(scale(i), static_cast<int>(i) < c.stars ? 1.0f : 0.0f, 1e-4f) << "star " << i;
        platform::Time::setTimeScale(1);
        flow->WinScreen->SetActive(false);
    }
}

TEST_F(WinScreenTest, OpeningTheMenuWhileTheSequenceIsPendingCancelsItsNextStep) {
    Play(2);
    flow->Win();
    // 2.1 s after the win the text is filled but the screen is still hidden, so the opening is the
    // step left pending. Two more seconds go past the 3 s at which it would come.
    StepSeconds(2.1);
    EXPECT_EQ(flow->winText->text, "Level 3 Complete!");
    flow->Menu();
    StepSeconds(2);
    EXPECT_FALSE(flow->WinScreen->activeSelf());
    EXPECT_TRUE(flow->IsMenuActive());
}

TEST_F(WinScreenTest, GoldCollectedBeforeTheMenuOpensCountsTheWinButStartsNoLevelUnderTheMenu) {
    WinLevel(0);
    StepSeconds(1.3);
    flow->get->Click();
    flow->Menu();
    // The click schedules its continue 2.5 s ahead, so at 2.6 s it has come due with the menu
    // open: progress goes up to 1, but no level content is created.
    StepSeconds(2.6);
    EXPECT_EQ(UIManager::LastReachedLevel(), 1);
    EXPECT_EQ(gold->Amount(), 100);
    EXPECT_TRUE(flow->IsMenuActive());
    EXPECT_FALSE(flow->GameScreen->activeSelf());
    EXPECT_FALSE(flow->WinScreen->activeSelf());
    EXPECT_EQ(flow->levelContent.get(), nullptr) << "no level runs behind the menu";
    EXPECT_EQ(flow->playText->text, "PLAY LEVEL 2") << "the menu shows the progress the win made";
}

}  // namespace
