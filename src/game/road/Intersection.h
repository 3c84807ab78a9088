#pragma once

#include <vector>

#include "platform/core/Ref.h"

class CarSlot;
class CarWithAI;

/// The approach slots of one junction and its admission rule: cars arriving on a
/// source approach drive in, cars on any other approach wait for the player.
struct Intersection {
    /// Every slot whose IntersectionNo is this record's index in the table.
    std::vector<platform::Ref<CarSlot>> RoadDatas;
    /// The approaches from which cars enter without stopping; set by the author.
    std::vector<platform::Ref<CarSlot>> Sources;

    /// `mustStop` is true unless the car's current slot is one of the sources.
    void EnterIntersection(const CarWithAI& car, bool& mustStop) const;
    /// True when every car on the approach slots stands at its halting point.
    bool IsCenterEmpty() const;
    /// True when no car other than `myCar` is on any approach slot.
    bool IsEmptyFor(const CarWithAI* myCar) const;
};
