/*
 * Builds the level menu over ten levels and checks the buttons copied from the template: number,
 * picture, lock, road outline, stars and click. Progress goes in first, through UIManager and
 * LevelStars, because the list is filled from it; a test then opens the menu, steps a frame and
 * reads the buttons. The list runs from the last level to the first, so level index a sits at
 * position 9 - a throughout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/flow/LevelButton.h"
#include "game/flow/LevelStars.h"
#include "platform/content/Template.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "support/FlowFixture.h"

namespace {

/// Ten levels; the menu holds a 400-unit scroll view over a top-to-bottom list of
/// 100-unit level buttons copied from a template.
class LevelMenuTest : public testing_support::FlowFixture {
protected:
    LevelMenuTest() : FlowFixture(std::vector<testing_support::FlowLevel>(10)) {
        platform::Screen::SetSize(1080, 1920);
        platform::RectTransform::Of(*flow->LevelMenu);
        flow->LevelMenu->AddComponent<platform::Canvas>();
        platform::Node& view = CreateNode("View", flow->LevelMenu.get());
        platform::RectTransform::Of(view).setSizeDelta({600, 400});
        platform::Node& list = CreateNode("List", &view);
        auto& listRect = platform::RectTransform::Of(list);
        // Both anchors lie on the view's top edge and so does the pivot, so the list spans the
        // view's width and grows downward as buttons are added.
        listRect.setAnchors({0, 1}, {1, 1});
        listRect.setPivot({0.5f, 1});
        listRect.setSizeDelta({0, 0});
        list.AddComponent<platform::VerticalLayoutGroup>();
        flow->scrollRect = &view.AddComponent<platform::ScrollRect>();
        flow->scrollRect->content = &listRect;
        flow->levelButtonParent = &list;

        // The button is built outside the scene as a tree of its own. Moving the unique_ptr into
        // the Template later leaves the nodes where they are, so the pointers stored in entry stay
        // valid.
        auto tree = std::make_unique<platform::Node>("LevelButton");
        platform::RectTransform::Of(*tree).setSizeDelta({100, 100});
        auto& entry = tree->AddComponent<LevelButton>();
        entry.Image = &tree->AddComponent<platform::Image>();
        entry.Button = &tree->AddComponent<platform::Button>();
        entry.lockedsign = &tree->AddChild("Lock");
        entry.roadOutline = &tree->AddChild("Outline");
        // The outline and, below, the stars row start switched off, so a copy shows them only if
        // the menu turns them on.
        entry.roadOutline->SetActive(false);
        entry.LevelText = &tree->AddChild("Number").AddComponent<platform::Text>();
        entry.success = played.get();
        entry.current = currentPicture.get();
        entry.starsRow = &tree->AddChild("Stars");
        entry.starsRow->SetActive(false);
        for (int i = 0; i < 3; ++i)
            entry.stars.emplace_back(&entry.starsRow->AddChild("Star").AddComponent<platform::Image>());
        flow->levelButton = platform::TemplateRef<LevelButton>(std::make_shared<platform::Template>(std::move(tree)));
    }

    /// The list's buttons in child order (last level first), skipping those on their way out.
    std::vector<LevelButton*> Buttons() const {
        std::vector<LevelButton*> found;
        for (LevelButton* b : flow->node().GetComponentsInChildren<LevelButton>())
            if (!b->node().isDestroyed()) found.push_back(b);
        return found;
    }

    // This sprite and the next are both default-built, so the tests tell them apart by address
    // alone.
    std::shared_ptr<platform::Sprite> played = std::make_shared<platform::Sprite>();
    std::shared_ptr<platform::Sprite> currentPicture = std::make_shared<platform::Sprite>();
};

TEST_F(LevelMenuTest, ListsEveryLevelPlayedCurrentOrLockedAndScrollsToTheFurthest) {
    // The two ends of the range: at 0 only the first level is open, at 9 none is locked. The
    // second round also rebuilds a list that is already there, and the count must still be ten.
    for (int reached : {0, 9}) {
        SCOPED_TRACE("LastReachedLevel " + std::to_string(reached));
        UIManager::SetLastReachedLevel(reached);
        flow->Menu();
        Step();
        EXPECT_EQ(flow->playText->text, "PLAY LEVEL " + std::to_string(reached + 1));
        const std::vector<LevelButton*> buttons = Buttons();
        ASSERT_EQ(buttons.size(), 10u);
        for (int a = 0; a < 10; ++a) {
            SCOPED_TRACE("level index " + std::to_string(a));
            const LevelButton& b = *buttons[static_cast<std::size_t>(9 - a)];
            EXPECT_EQ(b.LevelText->text, std::to_string(a + 1));
            EXPECT_EQ(b.Button->interactable, a <= reached);
            EXPECT_EQ(b.lockedsign->activeSelf(), a > reached);
            EXPECT_EQ(b.roadOutline->activeSelf(), a <= reached);
            // With reached = 0, index 0 gets the current picture and the rest get none; with
            // reached = 9, indices 0 to 8 get the played picture.
            const platform::Sprite* expected = a == reached ? currentPicture.get() : a < reached ? played.get() : nullptr;
            EXPECT_EQ(b.Image->sprite.get(), expected);
        }
        // The divisor is the number of levels and not the last index, so reaching index 9 gives
        // 0.9 rather than 1. Low positions belong to early levels because level 1 is at the bottom
        // of the list.
        EXPECT_NEAR(flow->scrollRect->verticalNormalizedPosition(), reached / 10.0f, 1e-4f);
    }
}

TEST_F(LevelMenuTest, PlayedLevelsShowTheirBestStarsAndTheMenuTheirTotal) {
    flow->starTotalText = &Label("StarTotal");
    UIManager::SetLastReachedLevel(4);
    LevelStars::Record(0, 3);
    LevelStars::Record(1, 1);
    // Level index 2 was skipped: played, no stars. Index 4 is the furthest, not yet won.
    LevelStars::Record(3, 2);
    flow->Menu();
    Step();
    const std::vector<LevelButton*> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 10u);
    // Index 2 lies below the furthest level, so it shows a row with no star lit. Index 4 is
    // reached but has no record, so like the locked levels after it, it shows no row.
    const int shown[] = {3, 1, 0, 2, -1, -1, -1, -1, -1, -1};  // -1: no row
    for (int a = 0; a < 10; ++a) {
        SCOPED_TRACE("level index " + std::to_string(a));
        const LevelButton& b = *buttons[static_cast<std::size_t>(9 - a)];
        EXPECT_EQ(b.ShownStars(), shown[a]);
        EXPECT_EQ(b.starsRow->activeSelf(), shown[a] >= 0);
        // The second condition skips the colours of buttons that show no row.
        for (int i = 0; i < 3 && shown[a] >= 0; ++i)
            EXPECT_EQ(b.stars[static_cast<std::size_t>(i)]->color, i < shown[a] ? b.starLit : b.starUnlit);
    }
    // 3 + 1 + 2 stars earned, out of 10 levels with 3 each.
    EXPECT_EQ(flow->starTotalText->text, "6/30");

    // The last level, won again, is both the furthest and starred.
    UIManager::SetLastReachedLevel(9);
    LevelStars::Record(9, 2);
    flow->Menu();
    Step();
    // The front button is level index 9. Being the furthest level does not hide its row once it
    // has a recorded win, and its 2 stars raise the total from 6 to 8.
    EXPECT_EQ(Buttons().front()->ShownStars(), 2);
    EXPECT_EQ(flow->starTotalText->text, "8/30");
}

TEST_F(LevelMenuTest, ALevelButtonStartsItsOwnLevel) {
    // Menu is not called in this test, so progress has to be stored before the step after which
    // the list is read.
    UIManager::SetLastReachedLevel(5);
    Step();
    const std::vector<LevelButton*> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 10u);
    EXPECT_FALSE(buttons[0]->Button->Click());  // level 10 is locked
    EXPECT_TRUE(flow->IsMenuActive());
    // Position 6 is index 9 - 6 = 3. A failed click ends the test here, since the checks after it
    // would mean nothing.
    ASSERT_TRUE(buttons[6]->Button->Click());  // level index 3
    EXPECT_FALSE(flow->IsMenuActive());
    EXPECT_EQ(UIManager::CurrentLevel, 3);
}

TEST_F(LevelMenuTest, OpeningTheMenuTwiceInOneFrameLeavesOneListTheSecondBuild) {
    Step();
    UIManager::SetLastReachedLevel(1);
    flow->Menu();
    UIManager::SetLastReachedLevel(2);
    flow->Menu();
    Step();
    // Counts the raw children, because Buttons() skips destroyed ones and would hide leftovers of
    // the first build.
    EXPECT_EQ(flow->levelButtonParent->childCount(), 10u);
    const std::vector<LevelButton*> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 10u);
    // The second build saw level index 2 as the furthest, at position 9 - 2 = 7. A list left from
    // the first build would have the current picture at position 8.
    EXPECT_EQ(buttons[7]->Image->sprite.get(), currentPicture.get());  // level index 2
}

}  // namespace
