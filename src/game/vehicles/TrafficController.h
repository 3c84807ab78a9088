#pragma once

#include "platform/core/Component.h"

/// Turns the player's screen taps into car taps. For now it carries the input
/// block that the game flow sets and the camera reads; the tap step comes with the cars.
class TrafficController : public platform::Component {
public:
    /// While true every tap is ignored and the camera holds still. False at program start.
    static inline bool IsInputsBlocked = false;
};
