#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class CarWithAI;
class OffScreenIndicator;

/// Turns the player's screen taps into car taps: a new pointer press casts a ray from
/// the main camera through the pointer and taps the car it meets, while taps are not
/// blocked and the level has moves left.
class TrafficController : public platform::Component {
public:
    /// Layers of the car colliders.
    std::int32_t vehicleMask = 0;
    platform::Ref<OffScreenIndicator> offScreenIndicator;
    /// Cleared every frame while input is blocked.
    platform::Ref<CarWithAI> tappedCar;

    /// While true every tap is ignored and the camera holds still. False at program start.
    static inline bool IsInputsBlocked = false;

    void Start() override;
    void Update() override;
};
