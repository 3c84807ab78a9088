#pragma once

#include <vector>

#include "platform/core/CallbackList.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class CarSlot;
class CarWithAI;

/// Brings its parked cars onto the road one at a time, each time its target slot
/// has emptied.
class CarSpawner : public platform::Component {
public:
    /// Parked, inactive cars; the last one goes first.
    std::vector<platform::Ref<CarWithAI>> cars;
    platform::Ref<CarSlot> targetSlot;

    /// Activates the last parked car and sets it moving; nothing when none is left.
    void SpawnNextCar();

    void Awake() override;
    void OnDestroy() override;

private:
    platform::Ref<CarSlot> subscribedSlot;
    platform::CallbackList<>::Id subscription = 0;
};
