#pragma once

#include "game/tutorial/BaseTutorial.h"
#include "game/tutorial/TapHandTutorial.h"

/// A level tutorial of texts, with a hand widget set up in the scene (it never
/// makes one) that leaves with the level.
class TapTutorialUI : public BaseTutorial {
public:
    platform::Ref<Tarnwell::TapHandTutorial> tapHandTutorial;

    void OnExit() override;
};
