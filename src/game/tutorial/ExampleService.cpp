/*
 * Demonstrates the tutorial widgets, with one method per kind. Each show method creates a widget
 * through the service, stores it, configures it and calls Appear last, so that the settings are in
 * place when the widget starts to appear. The hide methods act on the stored reference, so they
 * reach only the latest widget of their kind.
 */
#include "game/tutorial/ExampleService.h"

#include "platform/core/Node.h"
#include "platform/render/Camera.h"

namespace Tarnwell {

// May return null when there is no instance; callers then create nothing, and the next call looks
// again.
TutorialService* ExampleService::Service() {
    if (!tutorialService) tutorialService = TutorialService::Instance();
    return tutorialService.get();
}

void ExampleService::ShowSlideTutorial() {
    TutorialService* service = Service();
    auto* widget = service ? service->Create<SlideHandTutorial>() : nullptr;
    // Assigned even when creation failed, so a later hide does not act on an earlier widget.
    slideHandTutorial = widget;
    if (!widget) return;
    widget->SetMovementType(MovementType::WhileAnchor);
    // The hand travels 400 units to the right, from x -200 to x 200, and Restart begins each loop
    // at the left again.
    widget->SetAppearPosition({-200, 0});
    widget->SetTo({200, 0});
    widget->SetRotation(20);
    widget->SetDelayBetweenLoops(0.2f);
    widget->SetRepeatType(RepeatType::Restart);
    widget->SetText(kDemoCaption);
    widget->SetScale(1.25f);
    widget->Appear();
}

// The position is used as an anchored one, in canvas units, because the method called here sets
// WhileAnchor.
void ExampleService::HeaderTutorial() { HeaderTextTutorial("deneme", {375, 667}); }

void ExampleService::HeaderTextTutorial(const std::string& text, glm::vec2 pos) {
    TutorialService* service = Service();
    auto* widget = service ? service->Create<Tarnwell::HeaderTextTutorial>() : nullptr;
    headerTextTutorial = widget;
    if (!widget) return;
    widget->SetAppearPosition(pos);
    widget->SetText(text);
    widget->SetMovementType(MovementType::WhileAnchor);
    widget->Appear();
}

void ExampleService::ShowTapAndHoldHandTutorial() {
    TutorialService* service = Service();
    auto* widget = service ? service->Create<TapAndHoldHandTutorial>() : nullptr;
    tapAndHoldHandTutorial = widget;
    if (!widget) return;
    widget->SetMovementType(MovementType::WhileAnchor);
    widget->SetAppearPosition({0, 0});
    widget->SetRepeatType(RepeatType::Restart);
    widget->SetScale(1.25f);
    widget->SetText(kDemoCaption);
    widget->Appear();
}

void ExampleService::ShowTapAndHoldHandTutorialWhileWorldPos() {
    TutorialService* service = Service();
    auto* widget = service ? service->Create<TapAndHoldHandTutorial>() : nullptr;
    tapAndHoldHandTutorial = widget;
    if (!widget) return;
    widget->SetMovementType(MovementType::WhilePos);
    // Stays at the screen's origin when there is no main camera.
    glm::vec2 screen{0, 0};
    if (platform::Camera* camera = platform::Camera::main()) {
        // Only x and y are kept, as WhilePos places widgets in screen pixels with z 0.
        const glm::vec3 p = camera->WorldToScreenPoint(node().position());
        screen = {p.x, p.y};
    }
    widget->SetAppearPosition(screen);
    widget->SetRepeatType(RepeatType::Restart);
    widget->SetScale(1.25f);
    widget->SetText(kDemoCaption);
    widget->Appear();
}

void ExampleService::ShowTapTutorial() {
    TutorialService* service = Service();
    auto* widget = service ? service->Create<TapHandTutorial>() : nullptr;
    tapHandTutorial = widget;
    if (!widget) return;
    widget->SetMovementType(MovementType::WhileAnchor);
    // Four corners of an 800 by 800 square around the anchor, listed so that each step changes
    // just one coordinate; the order flag below makes the hand follow this sequence.
    widget->SetAppearPositions({{400, 400}, {400, -400}, {-400, -400}, {-400, 400}});
    widget->SetText(kDemoCaption);
    widget->SetAppearInOrder(true);
    widget->SetRepeatType(RepeatType::Restart);
    widget->SetScale(1.25f);
    widget->SetRotation(20);
    widget->Appear();
}

void ExampleService::ShowEightSlideTutorial() {
    TutorialService* service = Service();
    auto* widget = service ? service->Create<EightSlideHandTutorial>() : nullptr;
    eightSlideHandTutorial = widget;
    if (!widget) return;
    widget->SetMovementType(MovementType::WhileAnchor);
    widget->SetAppearPosition({0, 0});
    widget->SetText(kDemoCaption);
    widget->SetScale(1.25f);
    widget->SetRotation(20);
    widget->Appear();
}

// Does nothing when no slide widget has been shown; the other hide methods work the same way.
void ExampleService::HideSlideTutorial() {
    if (slideHandTutorial) slideHandTutorial->Disappear();
}

void ExampleService::HideTapAndHoldHandTutorial() {
    if (tapAndHoldHandTutorial) tapAndHoldHandTutorial->Disappear();
}

void ExampleService::HideTapTutorial() {
    if (tapHandTutorial) tapHandTutorial->Disappear();
}

void ExampleService::HideEightSlideTutorial() {
    if (eightSlideHandTutorial) eightSlideHandTutorial->Disappear();
}

}  // namespace Tarnwell
