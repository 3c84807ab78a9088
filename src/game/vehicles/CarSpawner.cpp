#include "game/vehicles/CarSpawner.h"

#include "game/road/CarSlot.h"
#include "game/vehicles/CarWithAI.h"

void CarSpawner::Awake() {
    if (!targetSlot) return;
    platform::Ref<CarSpawner> self(this);
    subscribedSlot = targetSlot;
    subscription = targetSlot->OnSlotEmpty.Add([self] {
        if (self) self->SpawnNextCar();
    });
}

void CarSpawner::OnDestroy() {
    // The slot may outlive the spawner; its callback list must not keep calling us.
    if (subscribedSlot) subscribedSlot->OnSlotEmpty.Remove(subscription);
}

void CarSpawner::SpawnNextCar() {
    if (cars.empty()) return;
    platform::Ref<CarWithAI> car = cars.back();
    cars.pop_back();
    if (!car) return;
    car->node().SetActive(true);
    car->Move(0.1f);
}
