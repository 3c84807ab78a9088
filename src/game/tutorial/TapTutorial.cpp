#include "game/tutorial/TapTutorial.h"

#include <algorithm>
#include <cmath>

#include "game/flow/OrbitalCamera.h"
#include "game/tutorial/ScreenPoint.h"
#include "game/vehicles/CarWithAI.h"
#include "game/vehicles/TrafficController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void TapTutorial::StartTutorial() {
    StartText1();
    OrbitalCamera::IsLocked = true;
}

void TapTutorial::StartMidPhase() {
    if (state != 0) return;
    BaseTutorial::StartMidPhase();
    HideHand();
}

void TapTutorial::EndTutorial() {
    // Ends only from the middle phase, state 1.
    if (state != 1) return;
    BaseTutorial::EndTutorial();
    HideHand();
}

void TapTutorial::OnExit() {
    BaseTutorial::OnExit();
    HideHand();
}

void TapTutorial::ShowHand1() { ShowHandAt(targetCar1.get()); }

void TapTutorial::ShowHand2() { ShowHandAt(targetCar2.get()); }

void TapTutorial::ShowHandAt(const platform::Node* car) {
    if (!car) return;
    Tarnwell::TutorialService* service = Service();
    Tarnwell::TapHandTutorial* hand = service ? service->Create<Tarnwell::TapHandTutorial>() : nullptr;
    tapHandTutorial = hand;
    if (!hand) return;
    hand->SetMovementType(Tarnwell::MovementType::WhilePos);
    hand->SetAppearPosition(FingertipFor(*car));
    hand->SetRepeatType(Tarnwell::RepeatType::Restart);
    hand->Appear();
}

void TapTutorial::HideHand() {
    if (tapHandTutorial) tapHandTutorial->Disappear();
    // Emptied so that the next HideHand, from a later phase or OnExit, finds nothing to dismiss.
    tapHandTutorial = nullptr;
}

glm::vec2 TapTutorial::FingertipFor(const platform::Node& car) {
    Tarnwell::TutorialService* service = Service();
    const platform::Canvas* canvas = service ? service->Canvas() : nullptr;
    // Canvas units: the hand picture is drawn on the canvas, so the offset shrinks
    // with it and the car on a smaller window.
    glm::vec2 offset = handOffset * (canvas ? canvas->scaleFactor() : 1.0f);
    glm::vec2 low, high;
    const CarWithAI* vehicle = car.GetComponent<CarWithAI>();
    if (!vehicle || !TrafficController::ScreenRect(*vehicle, low, high)) return ScreenPointOf(&car) + offset;
    // From the middle of the body as the camera shows it (the node sits at the car's
    // foot), and never so far that a camera showing the car small puts it off the car.
    const glm::vec2 side = high - low;
    const float reach = onCarShare * 0.5f * std::min(side.x, side.y);
    const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    if (length > reach) offset *= reach / length;
    return (low + high) * 0.5f + offset;
}

bool TapTutorial::HandCovers(glm::vec2 point) const {
    const Tarnwell::TapHandTutorial* hand = tapHandTutorial.get();
    const platform::Image* picture = hand ? hand->handImage.get() : nullptr;
    const platform::RectTransform* rect = picture ? picture->rectTransform() : nullptr;
    return rect && picture->node().activeInHierarchy() && rect->ContainsScreenPoint(point);
}

void TapTutorial::PulseHand() {
    // The banner spans most of the screen's width: a gentler swell keeps it on the screen.
    if (tapHandTutorial) tapHandTutorial->Pulse(0.35f);
    if (headerTextTutorial) headerTextTutorial->Pulse(0.06f);
}
