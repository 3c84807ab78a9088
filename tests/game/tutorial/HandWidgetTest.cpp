/*
 * Checks the hand and banner widgets that the tutorial service creates from JSON templates. A
 * widget is created, configured through its setters and shown with Appear; the tests then step
 * frames and read its position, scale, alpha and text. Two clocks matter: the tap hand fades in
 * and presses on real time, while its fade-out needs game time and ends in the widget destroying
 * itself. Other tests cover which template values survive creation, how eases are parsed and how
 * the looping hands move.
 */
#include <gtest/gtest.h>

#include "TutorialFixture.h"
#include "game/tutorial/EightSlideHandTutorial.h"
#include "game/tutorial/HeaderTextTutorial.h"
#include "game/tutorial/SlideHandTutorial.h"
#include "game/tutorial/TapAndHoldHandTutorial.h"
#include "game/tutorial/TapHandTutorial.h"
#include "platform/core/Time.h"
#include "platform/animation/Animator.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace Tarnwell;

namespace {

using HandWidgetTest = tutorial_testing::TutorialFixture;

TEST_F(HandWidgetTest, CreationAppliesEachKindsDefaultsOverTheTemplate) {
    ASSERT_TRUE(service) << FirstError();
    auto* tap = service->Create<TapHandTutorial>();
    auto* hold = service->Create<TapAndHoldHandTutorial>();
    auto* header = service->Create<HeaderTextTutorial>();
    auto* slide = service->Create<SlideHandTutorial>();
    ASSERT_TRUE(tap && hold && header && slide);
    // Template fields are loaded first and the kind's own defaults are written over them, so
    // editing such a field in the template has no effect on a created widget.
    EXPECT_EQ(tap->RepeatType(), RepeatType::PingPong) << "the template's Restart is replaced";
    EXPECT_FLOAT_EQ(tap->Duration(), 0.3f);
    EXPECT_FLOAT_EQ(tap->DelayBetweenLoops(), 0.3f);
    EXPECT_EQ(tap->Ease(), platform::Ease::InOutSine);
    EXPECT_EQ(tap->MovementType(), MovementType::WhileAnchor) << "never reset by the widget";
    EXPECT_EQ(hold->TextOffset(), glm::vec2(0, -140));
    EXPECT_EQ(slide->To(), glm::vec2(200, 0));
    EXPECT_FLOAT_EQ(slide->DelayBetweenLoops(), 0);
    // The banner sets only its own column: the repeat type comes from the template.
    EXPECT_EQ(header->RepeatType(), RepeatType::Restart);
    EXPECT_EQ(header->Ease(), platform::Ease::OutBack);
    EXPECT_FLOAT_EQ(header->Duration(), 0.15f);
}

TEST_F(HandWidgetTest, TheEaseIsReadByItsCurveNameAndAnUnknownNameIsRefused) {
    auto templ = assets->LoadTemplate("templates/TapHandTutorial.json");
    ASSERT_TRUE(templ) << FirstError();
    // The loaded template keeps OutBack, although a created tap hand ends up with InOutSine: the
    // defaults come in at creation, not at loading.
    EXPECT_EQ(templ->root()->GetComponent<TapHandTutorial>()->ease, platform::Ease::OutBack);
    std::string bad = tutorial_testing::WidgetTemplate("TapHandTutorial");
    // 7 is the length of OutBack. The name has to be present in the template text, since replace
    // throws when find returns npos.
    bad.replace(bad.find("OutBack"), 7, "OutSideways");
    WriteFile("templates/Bad.json", bad);
    EXPECT_FALSE(assets->LoadTemplate("templates/Bad.json"));
    EXPECT_TRUE(log.Contains("OutSideways")) << FirstError();
}

// Reading the position moves the index on first and then returns that entry, so from index 0
// Appear lands on corners[1].
TEST_F(HandWidgetTest, OrderedPositionsStartAtIndexOneAndEveryReadAdvances) {
    ASSERT_TRUE(service) << FirstError();
    auto* tap = service->Create<TapHandTutorial>();
    const std::vector<glm::vec2> corners{{400, 400}, {400, -400}, {-400, -400}, {-400, 400}};
    tap->SetAppearPositions(corners);
    tap->SetRepeatType(RepeatType::Restart);
    auto* rect = tap->rectTransform();
    tap->Appear();
    EXPECT_EQ(rect->anchoredPosition(), corners[1]);
    Step(10);  // the fade (0.15 s) ends and the first cycle reads index 2 without moving
    EXPECT_EQ(tap->CurrentPositionIndex(), 2);
    EXPECT_EQ(rect->anchoredPosition(), corners[1]);
    // One cycle: 0.15 + 0.3 + 0.3 + 0.15 fades and presses, 0.3 pause; then it moves on.
    StepSeconds(1.3);
    EXPECT_EQ(tap->CurrentPositionIndex(), 3);
    // The second cycle has read index 3 and now places the hand there, so it goes from (400, -400)
    // to (-400, 400); the read of corners[2] only used up an index.
    StepSeconds(0.35);
    EXPECT_NEAR(rect->anchoredPosition().x, corners[3].x, 1e-2f);
    EXPECT_NEAR(rect->anchoredPosition().y, corners[3].y, 1e-2f);

    // With ordering off, repeated reads must not drift, and an empty list gives (0, 0) rather than
    // an index into nothing.
    auto* single = service->Create<TapHandTutorial>();
    single->SetAppearInOrder(false);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(single->AppearPosition(), glm::vec2(0, 0));
    single->SetAppearPositions({});
    EXPECT_EQ(single->AppearPosition(), glm::vec2(0, 0));
}

TEST_F(HandWidgetTest, ATapHandFadesInAndTapsOverAFrozenGameButItsFadeOutWaitsForGameTime) {
    ASSERT_TRUE(service) << FirstError();
    platform::Time::setTimeScale(0);
    auto* tap = service->Create<TapHandTutorial>();
    tap->SetText("Tap the car");
    tap->Appear();
    auto* group = tap->canvasGroup();
    // Twelve frames outlast the 0.15 s fade even though game time stands still.
    Step(12);
    EXPECT_EQ(group->alpha, 1) << "the fade-in runs on real time";
    EXPECT_EQ(tap->textMesh->text, "Tap the car");
    EXPECT_TRUE(tap->textArea->node().activeSelf());
    platform::Node& container = tap->handContainer->node();
    // The deepest point of the press can fall on any frame, so the smallest scale over 30 frames
    // is kept instead of sampling one.
    float smallest = 1;
    for (int i = 0; i < 30; ++i) {
        Step();
        smallest = std::min(smallest, container.localScale().x);
    }
    EXPECT_LT(smallest, 0.95f) << "the hand presses while the game is frozen";

    // The Ref turns false when the widget is destroyed; the raw pointer would dangle, so it must
    // not be used after the fade-out.
    platform::Ref<TapHandTutorial> ref(tap);
    tap->Disappear();
    // Read after Disappear, so it may be a half-pressed scale; the check is that it stays put, not
    // that it returns to 1.
    const float scale = container.localScale().x;
    Step(60);
    EXPECT_EQ(container.localScale().x, scale) << "the hand animation stops at once";
    EXPECT_EQ(group->alpha, 1) << "the fade-out waits for game time";
    EXPECT_TRUE(ref);
    platform::Time::setTimeScale(1);
    Step(12);
    EXPECT_FALSE(ref) << "the widget destroys itself after fading out";
}

TEST_F(HandWidgetTest, TextsShowInTheBubbleAndABlankBannerSaysSo) {
    ASSERT_TRUE(service) << FirstError();
    auto* hold = service->Create<TapAndHoldHandTutorial>();
    hold->SetText("Hold", true);
    EXPECT_TRUE(hold->textArea->node().activeSelf());
    // The same offset that creation gives this kind of hand, here applied to the bubble itself.
    EXPECT_EQ(hold->textArea->rectTransform()->anchoredPosition(), glm::vec2(0, -140));
    hold->SetText("   ", false);
    EXPECT_FALSE(hold->textArea->node().activeSelf());
    hold->SetText(std::string("Later"));  // the property alone shows nothing
    // The mesh still holds the three spaces of the previous call: blank text hides the bubble but
    // is written all the same.
    EXPECT_EQ(hold->textMesh->text, "   ");

    auto* header = service->Create<HeaderTextTutorial>();
    header->Appear();
    Step();
    // Kept in a local so that begin and end come from the same container.
    const auto messages = log.Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "Text is null!"), 1);
    EXPECT_FALSE(header->textArea->node().activeSelf());
    Step(20);
    EXPECT_EQ(header->node().localScale(), glm::vec3(1)) << "the banner scales in";
}

// The container moves relative to its widget. With To at (200, 0) and the widget at (-200, 0), it
// has to travel 200 - (-200) = 400 to end at To.
TEST_F(HandWidgetTest, SlideAndHoldHandsLoopAndTheEightSlideRunsItsClipInDuration) {
    ASSERT_TRUE(service) << FirstError();
    auto* slide = service->Create<SlideHandTutorial>();
    slide->SetMovementType(MovementType::WhileAnchor);
    slide->SetAppearPosition({-200, 0});
    slide->SetRepeatType(RepeatType::Restart);
    slide->Appear();
    platform::RectTransform& container = *slide->handContainer;
    StepSeconds(0.15 + 0.05 + 0.15 + 0.25 + 0.5);
    EXPECT_NEAR(container.anchoredPosition().x, 400, 1) << "slides to To minus the widget's position";
    // About 1.6 s in, a new cycle has begun and the container is back at its start; PingPong would
    // travel back instead of jumping.
    StepSeconds(0.5);
    EXPECT_NEAR(container.anchoredPosition().x, 0, 1) << "Restart snaps back at the start of a cycle";

    auto* hold = service->Create<TapAndHoldHandTutorial>();
    hold->Appear();
    StepSeconds(0.5);
    EXPECT_TRUE(platform::Tweens::IsTweening(*hold->handContainer));

    auto* eight = service->Create<EightSlideHandTutorial>();
    ASSERT_TRUE(eight->Anim()) << "found among the widget's nodes";
    eight->SetDuration(2);
    eight->Appear();
    StepSeconds(0.3);
    // A longer duration slows the clip: 0.5 at 2 s fits a clip one second long.
    EXPECT_FLOAT_EQ(eight->Anim()->speed, 0.5f);
    EXPECT_EQ(eight->handImage->alpha(), 1);
}

}  // namespace
