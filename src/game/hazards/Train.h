#pragma once

#include "platform/core/Component.h"

/// One train of a crossing's fleet, carrying the train's trigger volume. The train is
/// a solid moving body to the cars: one the player's play has touched (sent,
/// tap-stopped or wrecked) that it meets crashes as against another car, and the
/// crash is counted; careful traffic is left alone, as untouched cars never crash.
class Train : public platform::Component {
public:
    void OnTriggerEnter(platform::Collider& other) override;
};
