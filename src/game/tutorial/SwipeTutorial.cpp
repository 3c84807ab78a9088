/*
 * Shows a sliding hand with the first text and takes it away when the middle phase starts or the
 * level is left. StartTutorial keeps the widget it gets from the service, which the other two
 * calls then dismiss.
 */
#include "game/tutorial/SwipeTutorial.h"

#include "game/flow/OrbitalCamera.h"

void SwipeTutorial::StartTutorial() {
    StartText1();
    Tarnwell::TutorialService* service = Service();
    Tarnwell::SlideHandTutorial* hand = service ? service->Create<Tarnwell::SlideHandTutorial>() : nullptr;
    slideHandTutorial = hand;
    if (!hand) return;
    hand->SetMovementType(Tarnwell::MovementType::WhileAnchor);
    hand->SetAppearPosition({-200, 0});
    hand->SetTo({200, 0});
    hand->SetRotation(20);
    hand->SetDelayBetweenLoops(0.2f);
    hand->SetRepeatType(Tarnwell::RepeatType::Restart);
    hand->SetText(std::string("Swipe"));
    hand->SetScale(1.25f);
    hand->Appear();
}

void SwipeTutorial::StartMidPhase() {
    // Past state 0 a repeated call must neither advance the phase nor touch the camera lock.
    if (state != 0) return;
    BaseTutorial::StartMidPhase();
    if (slideHandTutorial) slideHandTutorial->Disappear();
    OrbitalCamera::IsLocked = false;
}

void SwipeTutorial::OnExit() {
    BaseTutorial::OnExit();
    if (slideHandTutorial) slideHandTutorial->Disappear();
}
