/*
 * Runs the UI tween helpers against one widget under a canvas and checks the values they leave
 * behind. The fixture hangs a canvas group and an image on the same node, so several tweens can
 * run side by side on different components of it. Each test starts tweens, moves time on with Step
 * and then reads the components back.
 */
#include <gtest/gtest.h>

#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

class UiTweensTest : public testing_support::SceneFixture {
protected:
    UiTweensTest() {
        canvasNode.AddComponent<Canvas>();
        widget.SetParent(&canvasNode, false);
        rect = &RectTransform::Of(widget);
        group = &widget.AddComponent<CanvasGroup>();
        image = &widget.AddComponent<Image>();
    }
    // These initializers run before the constructor body, which needs both nodes to exist already.
    Node& canvasNode = CreateNode("canvas");
    Node& widget = CreateNode("widget");
    RectTransform* rect;
    CanvasGroup* group;
    Image* image;
};

TEST_F(UiTweensTest, EachHelperReachesItsEndAndStopsWithItsWidget) {
    image->color = Color(0.2f, 0.4f, 0.6f, 1);
    UiTweens::Fade(*group, 0, 0.5f);
    UiTweens::Fade(*image, 0.5f, 0.5f);
    UiTweens::AnchorPos(*rect, {100, -50}, 0.5f);
    UiTweens::Scale(*rect, 2, 0.5f);
    Step(31);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_EQ(image->color, Color(0.2f, 0.4f, 0.6f, 0.5f)) << "a fade keeps the colour";
    EXPECT_EQ(rect->anchoredPosition(), glm::vec2(100, -50));
    EXPECT_EQ(widget.localScale(), glm::vec3(2));

    UiTweens::Color(*image, Color(1, 0, 0, 1), 0.5f);
    UiTweens::Move(*rect, {300, 400, 0}, 0.5f);
    Step(31);
    EXPECT_EQ(image->color, Color(1, 0, 0, 1));
    EXPECT_NEAR(rect->position().x, 300, 1e-3f);
    EXPECT_NEAR(rect->position().y, 400, 1e-3f);
}

TEST_F(UiTweensTest, KillingAWidgetStopsOnlyItsOwnTweens) {
    UiTweens::Fade(*group, 0, 1);
    UiTweens::Fade(*image, 0, 1);
    UiTweens::PunchScale(*rect, glm::vec3(0.5f), 1);
    UiTweens::ShakeRotation(*rect, 1, {0, 0, 30});
    Step(10);
    // Kill counts the tweens it ends for that one target, so the image's fade survives although it
    // shares the node.
    EXPECT_EQ(Tweens::Kill(*group), 1);
    EXPECT_EQ(Tweens::Kill(*rect), 2) << "the punch and the shake belong to the UI node";
    const float alpha = group->alpha;
    Step(10);
    EXPECT_EQ(group->alpha, alpha);
    EXPECT_LT(image->alpha(), 1) << "the graphic's fade goes on";
    EXPECT_TRUE(Tweens::IsTweening(*image));
}

TEST_F(UiTweensTest, PunchAndShakeRingDownToRestOnTheirUiNode) {
    widget.setLocalScale(glm::vec3(1.5f));
    UiTweens::PunchScale(*rect, glm::vec3(0.15f), 0.1f, 10, 1);
    UiTweens::ShakeRotation(*rect, 0.5f, {0, 0, 30}, 4, 90, true);
    Step(3);
    EXPECT_NE(widget.localScale(), glm::vec3(1.5f));
    // By the end of this call 43 steps have run, enough to outlast the 0.5 shake as well as the
    // 0.1 punch, and the scale must return to its starting 1.5, not to 1.
    Step(40);
    EXPECT_NEAR(widget.localScale().x, 1.5f, 1e-5f);
    EXPECT_NEAR(glm::angle(widget.localRotation()), 0, 1e-4f);
}

TEST_F(UiTweensTest, RealTimeFadesRunWhileTheGameIsFrozen) {
    Time::setTimeScale(0);
    UiTweens::Fade(*group, 0, 0.5f).SetUpdate(true);
    UiTweens::Fade(*image, 0, 0.5f);
    Step(31);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_EQ(image->alpha(), 1);
    // The time scale was set through a static call, so it is put back here; a failed EXPECT does
    // not return early, so this line is still reached.
    Time::setTimeScale(1);
}

}  // namespace
