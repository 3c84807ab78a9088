/*
 * Decides whether a car must wait before a junction and whether the junction is clear, by reading
 * the car lists of its approach slots.
 */
#include "game/road/Intersection.h"

#include <algorithm>

#include "game/road/CarSlot.h"
#include "game/vehicles/CarWithAI.h"

void Intersection::EnterIntersection(const CarWithAI& car, bool& mustStop) const {
    const CarSlot* slot = car.CurrentSlot();
    // A car without a current slot matches no source and must stop, as must every car when Sources
    // is empty.
    mustStop = std::none_of(Sources.begin(), Sources.end(),
                            [&](const platform::Ref<CarSlot>& source) { return slot && source.get() == slot; });
}

bool Intersection::IsCenterEmpty() const {
    for (const auto& slot : RoadDatas) {
        if (!slot) continue;
        for (const auto& car : slot->Vehicles)
            if (car && !car->IsAtHaltingPoint()) return false;
    }
    return true;
}

bool Intersection::IsEmptyFor(const CarWithAI* myCar) const {
    for (const auto& slot : RoadDatas) {
        if (!slot) continue;
        for (const auto& car : slot->Vehicles)
            if (car && car.get() != myCar) return false;
    }
    return true;
}
