#pragma once

#include "game/tutorial/BaseTutorial.h"
#include "game/tutorial/SlideHandTutorial.h"

/// A level tutorial with a sliding hand under its first text.
class SwipeTutorial : public BaseTutorial {
public:
    platform::Ref<Tarnwell::SlideHandTutorial> slideHandTutorial;

    void StartTutorial() override;
    void StartMidPhase() override;
    void OnExit() override;
};
