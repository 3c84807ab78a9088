#pragma once

#include "game/tutorial/BaseTutorial.h"
#include "game/tutorial/TapHandTutorial.h"
#include "platform/core/Node.h"

/// The texts and hands of the first-level car tutorial: a tapping hand over one car,
/// then over another.
class TapTutorial : public BaseTutorial {
public:
    platform::Ref<platform::Node> targetCar1;
    platform::Ref<platform::Node> targetCar2;
    /// The hand shown now; emptied when hidden.
    platform::Ref<Tarnwell::TapHandTutorial> tapHandTutorial;

    /// The first text, with the camera locked.
    void StartTutorial() override;
    void StartMidPhase() override;
    void EndTutorial() override;
    void OnExit() override;

    /// A tapping hand just right of and below the first (second) car; nothing
    /// without that car.
    void ShowHand1();
    void ShowHand2();
    void HideHand();

private:
    void ShowHandAt(const platform::Node* car);
};
