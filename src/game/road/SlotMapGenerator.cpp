/*
 * Groups the level's slots by junction number into a table and looks entries up in it, with the
 * generator that awoke last reachable from anywhere. The table has to come from content or from
 * ConnectIntersections before Find can return an entry.
 */
#include "game/road/SlotMapGenerator.h"

#include <string>

#include "game/road/CarSlot.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Statics.h"

namespace {

platform::Ref<SlotMapGenerator> instance;
platform::StaticReset resetInstance([] { instance.Reset(); });

}  // namespace

SlotMapGenerator* SlotMapGenerator::Instance() { return instance.get(); }

void SlotMapGenerator::Awake() { instance.Reset(this); }

void SlotMapGenerator::ConnectIntersections() {
    // Drops the hand-made Sources as well, so they have to be added again after each call.
    Intersections.clear();
    if (!slotParent) return;
    for (std::size_t i = slotParent->childCount(); i-- > 0;) {
        auto* slot = slotParent->GetChild(i)->GetComponent<CarSlot>();
        if (!slot || slot->IntersectionNo == -1) continue;
        if (slot->IntersectionNo < 0) {
            platform::Log::Error(slot->node().name + ": IntersectionNo " + std::to_string(slot->IntersectionNo) +
                                     " is not an intersection number",
                                 slot);
            continue;
        }
        // Numbers may come in any order: 2 on an empty table adds entries 0, 1 and 2, and a lower
        // number that no slot carries keeps an empty entry.
        while (Intersections.size() <= static_cast<std::size_t>(slot->IntersectionNo))
            Intersections.emplace_back();
        Intersections[static_cast<std::size_t>(slot->IntersectionNo)].RoadDatas.emplace_back(slot);
    }
}

Intersection* SlotMapGenerator::Find(int intersectionNo) {
    if (intersectionNo < 0 || static_cast<std::size_t>(intersectionNo) >= Intersections.size()) {
        platform::Log::Error(node().name + ": the intersection table has no entry " + std::to_string(intersectionNo),
                             this);
        return nullptr;
    }
    // Points into the vector, so it must not be kept across a ConnectIntersections call.
    return &Intersections[static_cast<std::size_t>(intersectionNo)];
}
