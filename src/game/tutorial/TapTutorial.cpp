/*
 * Runs the first text with the camera locked and shows a tapping hand beside either of two cars on
 * request. Each later step of the tutorial, and leaving the level, goes through HideHand.
 */
#include "game/tutorial/TapTutorial.h"

#include "game/flow/OrbitalCamera.h"
#include "game/tutorial/ScreenPoint.h"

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
    // A car shown at (400, 300) puts the hand at (450, 260).
    hand->SetAppearPosition(ScreenPointOf(car) + glm::vec2(50, -40));
    hand->SetRepeatType(Tarnwell::RepeatType::Restart);
    hand->Appear();
}

void TapTutorial::HideHand() {
    if (tapHandTutorial) tapHandTutorial->Disappear();
    // Emptied so that the next HideHand, from a later phase or OnExit, finds nothing to dismiss.
    tapHandTutorial = nullptr;
}
