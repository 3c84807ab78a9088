/*
 * Locks the orbital camera and puts a pressing hand beside the target node; the middle phase
 * removes the hand and unlocks the camera. Leaving the level dismisses the hand as well.
 */
#include "game/tutorial/TapAndHoldTutorial.h"

#include "game/flow/OrbitalCamera.h"
#include "game/tutorial/ScreenPoint.h"

void TapAndHoldTutorial::StartTutorial() {
    StartText1();
    OrbitalCamera::IsLocked = true;
    Tarnwell::TutorialService* service = Service();
    Tarnwell::TapAndHoldHandTutorial* hand = service ? service->Create<Tarnwell::TapAndHoldHandTutorial>() : nullptr;
    tapAndHoldHandTutorial = hand;
    if (!hand) return;
    hand->SetMovementType(Tarnwell::MovementType::WhilePos);
    // The point is read once, at the start. A target shown at (300, 400) puts the hand at (330,
    // 350).
    hand->SetAppearPosition(ScreenPointOf(target.get()) + glm::vec2(30, -50));
    hand->SetRepeatType(Tarnwell::RepeatType::Restart);
    hand->SetScale(1.25f);
    hand->SetText(std::string("Tap & Hold"));
    hand->Appear();
}

void TapAndHoldTutorial::StartMidPhase() {
    // Later calls do nothing, so the lock is released here once, on leaving state 0.
    if (state != 0) return;
    BaseTutorial::StartMidPhase();
    if (tapAndHoldHandTutorial) tapAndHoldHandTutorial->Disappear();
    OrbitalCamera::IsLocked = false;
}

void TapAndHoldTutorial::OnExit() {
    BaseTutorial::OnExit();
    if (tapAndHoldHandTutorial) tapAndHoldHandTutorial->Disappear();
}
