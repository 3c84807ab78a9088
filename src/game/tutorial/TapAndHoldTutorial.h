#pragma once

#include "game/tutorial/BaseTutorial.h"
#include "game/tutorial/TapAndHoldHandTutorial.h"
#include "platform/core/Node.h"

/// A level tutorial with a pressing hand at a scene node under its first text.
class TapAndHoldTutorial : public BaseTutorial {
public:
    /// The node the hand points at.
    platform::Ref<platform::Node> target;
    platform::Ref<Tarnwell::TapAndHoldHandTutorial> tapAndHoldHandTutorial;

    void StartTutorial() override;
    void StartMidPhase() override;
    void OnExit() override;
};
