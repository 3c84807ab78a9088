#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiRaycaster.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "support/UiFixture.h"

using namespace platform;

namespace {

// A 600 × 400 viewport over a list of ten 100-unit entries, 10 apart, built the
// way the level menu builds it: each new entry is the next child, the list is
// laid out from its first child at the top to its last at the bottom.
class ScrollListTest : public testing_support::UiFixture {
protected:
    ScrollListTest() {
        auto& viewRt = Widget(*canvasNode, "viewport", {0, 0}, {600, 400});
        viewRt.node().AddComponent<RectMask>();
        scroll = &viewRt.node().AddComponent<ScrollRect>();
        Node& contentNode = viewRt.node().AddChild("content");
        content = &RectTransform::Of(contentNode);
        content->setAnchors({0, 1}, {1, 1});
        content->setPivot({0.5f, 1});
        content->setSizeDelta({0, 0});
        content->setAnchoredPosition({0, 0});
        auto& layout = contentNode.AddComponent<VerticalLayoutGroup>();
        layout.spacing = 10;
        for (int i = 0; i < 10; ++i) {
            const std::string name = "entry" + std::to_string(i);
            entries.push_back(&ButtonWidget(contentNode, name.c_str(), {0, 0}, {100, 100}, &clicks[i]));
        }
        scroll->content = Ref<RectTransform>(content);
    }

    bool Shows(int i) const {
        const Rect view = scroll->node().GetComponent<RectTransform>()->screenRect();
        const Rect r = entries[static_cast<std::size_t>(i)]->node().GetComponent<RectTransform>()->screenRect();
        return r.y >= view.y - 1e-3f && r.y + r.height <= view.y + view.height + 1e-3f;
    }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Button*> entries;
    int clicks[10] = {};
};

TEST_F(ScrollListTest, PositionZeroShowsTheBottomEntryAndOneTheTop) {
    scroll->setVerticalNormalizedPosition(0);
    EXPECT_TRUE(Shows(9));
    EXPECT_FALSE(Shows(0));
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);

    scroll->setVerticalNormalizedPosition(1);
    EXPECT_TRUE(Shows(0));
    EXPECT_FALSE(Shows(9));
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);

    // Entries run top to bottom in child order, full width, 110 apart.
    for (int i = 0; i + 1 < 10; ++i) {
        const Rect a = entries[static_cast<std::size_t>(i)]->node().GetComponent<RectTransform>()->screenRect();
        const Rect b = entries[static_cast<std::size_t>(i + 1)]->node().GetComponent<RectTransform>()->screenRect();
        EXPECT_NEAR(a.y - b.y, 110, 1e-3f);
        EXPECT_NEAR(a.width, 600, 1e-3f);
    }
    EXPECT_NEAR(content->rect().height, 10 * 100 + 9 * 10, 1e-3f);

    scroll->setVerticalNormalizedPosition(0.3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.3f, 1e-4f);
    scroll->setVerticalNormalizedPosition(7);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f) << "the view stops at the top of the list";
}

TEST_F(ScrollListTest, OnlyEntriesInsideTheViewportTakeClicks) {
    scroll->setVerticalNormalizedPosition(1);
    // Entry 0 fills the top 100 units of the viewport; entry 4 lies below it, clipped.
    const glm::vec2 top = ScreenPoint({0, 150});
    EXPECT_EQ(UiRaycaster::Click(*scene, top), entries[0]);
    const Rect hidden = entries[4]->node().GetComponent<RectTransform>()->screenRect();
    EXPECT_EQ(UiRaycaster::Click(*scene, hidden.center()), nullptr);

    scroll->ScrollBy(440);  // drag the list up by four entries
    EXPECT_EQ(UiRaycaster::Click(*scene, top), entries[4]);
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(clicks[4], 1);
}

TEST_F(ScrollListTest, EntriesWaitingForDestructionTakeNoPlace) {
    // The menu rebuilds its list by destroying the old entries at the end of the
    // frame and adding new ones at once.
    for (int i = 0; i < 5; ++i) Destroy(entries[static_cast<std::size_t>(i)]->node());
    scroll->setVerticalNormalizedPosition(1);
    EXPECT_TRUE(Shows(5));
    EXPECT_NEAR(content->rect().height, 5 * 100 + 4 * 10, 1e-3f);
    Step();
    EXPECT_EQ(content->node().childCount(), 5u);
}

}  // namespace
