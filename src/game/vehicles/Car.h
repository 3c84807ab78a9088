/*
 * Holds a car's settings, scene references and sounds as public fields with defaults, read and
 * written directly. Only the move locker is private, reached through a getter and a setter.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/road/Direction.h"
#include "game/services/GameEvent.h"
#include "game/vehicles/CarMoveLocker.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"

// A declaration is enough here, as the class is only named inside a Ref.
class CarSkin;

/// The older, data-only car component, kept for content that still carries it.
/// It has no behaviour.
class Car : public platform::Component {
public:
    platform::Ref<Car> followTarget;
    std::int32_t IntersectionNo = -1;
    std::int32_t GroupNo = -1;
    bool isApplyCustomArt = true;
    // Directions() returns this very vector by reference, so changes made here show there at once.
    std::vector<Direction> direcitons;
    float speed = 3;
    float minSpeed = 5;
    float acceleration = 3;
    float breakingForce = 10;
    float breakDistance = 3;
    float wheelSpeedMultiplier = 100;
    platform::Ref<platform::SplinePath> defaultRoad;
    platform::Ref<platform::SplineFollower> splineFollower;
    std::shared_ptr<GameEvent> onTap;
    platform::Ref<CarSkin> currentCarSkin;
    std::int32_t vehicleMask = 0;
    platform::Ref<platform::Node> revertParent;
    platform::Ref<platform::AudioSource> honk;
    platform::Ref<platform::AudioSource> audioSource;
    /// Node of the exit particle effect.
    platform::Ref<platform::Node> exitEffect;
    // Clips are held by shared pointers, so the car keeps its sounds alive.
    std::shared_ptr<platform::AudioClip> exitSound;
    std::vector<std::shared_ptr<platform::AudioClip>> brakeSounds;
    std::vector<std::shared_ptr<platform::AudioClip>> crashSounds;
    std::vector<std::shared_ptr<platform::AudioClip>> accelerationSounds;

    ::CarMoveLocker* CarMoveLocker() const { return carMoveLocker.get(); }
    void SetCarMoveLocker(::CarMoveLocker* locker) { carMoveLocker.Reset(locker); }
    const std::vector<Direction>& Directions() const { return direcitons; }

private:
    // The leading :: is needed because the getter of the same name hides the type inside this
    // class.
    platform::Ref<::CarMoveLocker> carMoveLocker;
};
