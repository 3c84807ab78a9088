#pragma once

#include "game/services/MonoSingleton.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/core/Ref.h"

/// The first-level car tutorial: freezes the game over one car, then another, and
/// lets only the expected car be tapped. So far it holds what the cars' tap handling
/// reads; the tutorial's routines are completed by the car-tutorial issue.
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
    /// 0 while the first car is expected, 1 once the second car is.
    int state = 0;

    /// True from the tutorial's start until it ends.
    static inline bool IsCarTutorialActive = false;
    /// True only while the game waits for the tap on the expected car.
    static inline bool IsReadyToTap = false;

    /// The car the tutorial currently asks the player to tap.
    CarWithAI* CurrentCar() const { return state != 0 ? targetCar2.get() : targetCar1.get(); }

    /// Gives the game its time back and lifts the tap restriction.
    void OnDestroy() override;
};
