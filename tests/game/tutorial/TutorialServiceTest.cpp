/*
 * Tests the tutorial service and the ExampleService that calls on it: creating widgets from
 * templates, fading the overlay, and showing and hiding the widget kinds. The tests work on the
 * canvas that TutorialFixture has built. Those on fading and hiding step through frames, since a
 * fade and the removal of a hidden widget both take time.
 */
#include <gtest/gtest.h>

#include "TutorialFixture.h"
#include "game/tutorial/ExampleService.h"
#include "game/tutorial/TapHandTutorial.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

using namespace Tarnwell;

namespace {

using TutorialServiceTest = tutorial_testing::TutorialFixture;

TEST_F(TutorialServiceTest, CreateUsesTheFirstTemplateOfAKindAndDrawsTheNewestOnTop) {
    ASSERT_TRUE(service) << FirstError();
    auto* first = service->Create<TapHandTutorial>();
    auto* second = service->Create<TapHandTutorial>();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->node().name, "TapHandTutorial") << "never the second template of the kind";
    EXPECT_EQ(first->node().parent(), canvasNode);
    EXPECT_GT(second->node().GetSiblingIndex(), first->node().GetSiblingIndex());
    EXPECT_EQ(canvasNode->children().back().get(), &second->node());

    service->handTutorialPrefabs.clear();
    EXPECT_EQ(service->Create<TapHandTutorial>(), nullptr);
    EXPECT_TRUE(log.Contains("Tutorial prefab is missing!"));
}

TEST_F(TutorialServiceTest, TheOverlayFadesOnRealTimeAndSwitchesOffAfterFadingOut) {
    ASSERT_TRUE(service) << FirstError();
    platform::Image& overlay = *service->overlayImage;
    service->DisableTutorialOverlay();  // off already: nothing
    EXPECT_FALSE(overlay.node().activeSelf());

    // At scale 0 scaled time stands still, so a fade that still moves must be counting real time.
    // The scale is global and is set back to 1 at the end of the test.
    platform::Time::setTimeScale(0);
    service->EnableTutorialOverlay();
    EXPECT_TRUE(overlay.node().activeSelf());
    EXPECT_EQ(overlay.alpha(), 0);
    EXPECT_EQ(overlay.color.r, 0);
    // Stops midway: the alpha has left 0 but is still short of 0.5, the level a finished fade-in
    // reaches below. Fading out from here shows that it begins at the current alpha.
    Step(15);
    const float reached = overlay.alpha();
    EXPECT_GT(reached, 0.1f);
    EXPECT_LT(reached, 0.5f);
    service->DisableTutorialOverlay();
    Step();
    EXPECT_LT(overlay.alpha(), reached) << "fades out from where it got";
    Step(31);
    EXPECT_EQ(overlay.alpha(), 0);
    EXPECT_FALSE(overlay.node().activeSelf());

    service->EnableTutorialOverlay();
    Step(31);
    EXPECT_FLOAT_EQ(overlay.alpha(), 0.5f);
    platform::Time::setTimeScale(1);
}

TEST_F(TutorialServiceTest, DemoOperationsShowEachKindAndHideOnlyTheLastShown) {
    ASSERT_TRUE(service) << FirstError();
    platform::Node& demoNode = CreateNode("demo");
    auto& demo = demoNode.AddComponent<ExampleService>();
    demo.HideTapTutorial();  // nothing shown yet
    demo.ShowTapTutorial();
    // The second show replaces demo's reference, so this copy keeps the first widget in view for
    // the checks after hiding.
    platform::Ref<TapHandTutorial> earlier = demo.tapHandTutorial;
    demo.ShowTapTutorial();
    ASSERT_TRUE(earlier && demo.tapHandTutorial);
    EXPECT_NE(earlier.get(), demo.tapHandTutorial.get());
    EXPECT_FLOAT_EQ(demo.tapHandTutorial->Scale(), 1.25f);
    EXPECT_EQ(demo.tapHandTutorial->AppearPositions().size(), 4u);
    demo.ShowSlideTutorial();
    demo.ShowTapAndHoldHandTutorial();
    demo.ShowTapAndHoldHandTutorialWhileWorldPos();
    demo.ShowEightSlideTutorial();
    demo.HeaderTutorial();
    EXPECT_EQ(demo.headerTextTutorial->Text(), "deneme");
    Step(5);
    demo.HideTapTutorial();
    demo.HideSlideTutorial();
    demo.HideTapAndHoldHandTutorial();
    demo.HideEightSlideTutorial();
    // Hiding takes time: the widgets destroy themselves afterwards, which turns the references to
    // them false.
    StepSeconds(0.5);
    EXPECT_TRUE(earlier) << "the earlier tap widget stays";
    EXPECT_FALSE(demo.tapHandTutorial);
    EXPECT_FALSE(demo.slideHandTutorial);
    EXPECT_FALSE(demo.eightSlideHandTutorial);
    EXPECT_TRUE(demo.headerTextTutorial);
    demo.HideTapTutorial();  // after it destroyed itself: nothing
}

}  // namespace
