#pragma once

#include <glm/vec2.hpp>

#include "game/services/MonoSingleton.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/core/CallbackList.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

class TapTutorial;

/// The first-level car tutorial: lets the level run a moment, shows the first text,
/// freezes the game with a hand over one car and waits for exactly that car to be
/// tapped; then runs again, shows the second text and freezes over a second car.
/// Tapping that one ends it. Texts and hands come from the TapTutorial on the same
/// node; the cars' tap handling reads the two static flags.
class CarTutorial : public MonoSingleton<CarTutorial> {
public:
    /// Game time from the start until the first text.
    float appearTime = 4;
    /// Game time from the start until the game freezes over the first car.
    float timeStopTime = 0;
    /// Game time from the first tap until the game freezes over the second car.
    float secondPhaseTime = 0;
    /// The car to tap first (required) and second (may be empty).
    platform::Ref<CarWithAI> targetCar1;
    platform::Ref<CarWithAI> targetCar2;
    /// The TapTutorial of the same node, taken at creation.
    platform::Ref<TapTutorial> tapTutorial;
    /// 0 while the first car is expected, 1 once the second car is.
    int state = 0;

    /// True from the tutorial's start until it ends.
    static inline bool IsCarTutorialActive = false;
    /// True only while the game waits for the tap on the expected car.
    static inline bool IsReadyToTap = false;

    /// The car the tutorial currently asks the player to tap.
    CarWithAI* CurrentCar() const { return state != 0 ? targetCar2.get() : targetCar1.get(); }

    /// While the game waits for the tap: the expected car when `point` (screen pixels)
    /// lies on the hand that points at it, so a tap on the picture is a tap on the car.
    static CarWithAI* CarUnderHand(glm::vec2 point);
    /// A tap during the freeze missed the expected car: the hand pulses.
    void PointAgain();

    /// The first car was tapped: the game runs again until the second freeze.
    void OnTutorialCarTapped();
    /// The second car was tapped: the tutorial ends.
    void OnEnd();

    void Awake() override;
    void Start() override;
    /// Gives the game its time back and lifts the tap restriction.
    void OnDestroy() override;

private:
    platform::Routine StartRoutineSteps();
    platform::Routine AfterFirstTap();
    /// Wins the level when its crashes reached the target while the tutorial held the win back.
    void WinIfTargetReached();

    platform::CallbackList<>::Id firstCarSubscription = 0;
    platform::CallbackList<>::Id secondCarSubscription = 0;
};
