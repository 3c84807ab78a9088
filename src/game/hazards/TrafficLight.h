#pragma once

#include "platform/core/Component.h"

/// A traffic light at one road slot. Only the state the slot's traffic rule reads is
/// here so far; the phase timer, the sign and the floor marking land with the
/// traffic lights.
class TrafficLight : public platform::Component {
public:
    /// Current state; its editor value is the first phase.
    bool IsGreen = false;
};
