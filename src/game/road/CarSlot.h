#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/road/Direction.h"
#include "platform/core/CallbackList.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/spline/SplinePath.h"

class CarWithAI;
class ITrafficLight;
class RoadSign;

/// A road slot: one lane segment on which cars drive and stand. Up to three roads
/// (spline paths, one per Direction) start at the slot's node and end at a next slot.
/// A slot with an IntersectionNo approaches that intersection; -1 is plain road.
/// The slot lists the cars whose current slot it is and says when the last one left.
class CarSlot : public platform::Component {
public:
    CarSlot() { ++madeOrGone; }
    ~CarSlot() override { ++madeOrGone; }
    /// Moves on whenever a slot is made or destroyed anywhere: what was counted of the
    /// slots before still holds while it stands.
    static std::uint64_t SlotsVersion() { return madeOrGone; }

    /// The extra points an authored road curve passes through.
    struct CustomMidPoints {
        std::vector<platform::Ref<platform::Node>> MidPoints;
    };

    std::int32_t IntersectionNo = -1;
    /// Neighbours straight on, to the right and to the left.
    platform::Ref<CarSlot> Forward;
    platform::Ref<CarSlot> Right;
    platform::Ref<CarSlot> Left;
    /// Authoring of road curves: scales GeneralCurveRadius for this slot's turns.
    float CurveRadiusMultiplier = 1;
    /// The slot lies in the visible play area; set by the level generator.
    bool IsInScreen = false;
    /// Authoring of road curves, per direction: Bezier handle length in world units
    /// (0 picks a third of the distance to the neighbouring point).
    std::array<float, 3> handleLengths{0, 0, 0};
    /// Authoring of road curves, per direction: build the road as a Bezier curve
    /// through customMidPoints instead of a straight road or a round turn.
    std::array<bool, 3> UseBezierCurve{false, false, false};
    std::array<CustomMidPoints, 3> customMidPoints{};
    /// The node under which this slot's road nodes hang (a child of the slot's node).
    platform::Ref<platform::Node> splineParent;
    /// The road leaving in each direction, indexed by Direction; empty: no road that way.
    std::array<platform::Ref<platform::SplinePath>, 3> Roads{};
    /// NextSlots[d] is the slot at the far end of Roads[d].
    std::array<platform::Ref<CarSlot>, 3> NextSlots{};
    /// Slots with a road into this one; grows at every activation of those slots.
    std::vector<platform::Ref<CarSlot>> BeforeSlots;
    platform::Ref<RoadSign> roadSign;
    /// Road indices usable for spawning cars here; filled by the level generator.
    std::vector<std::int32_t> spawnebleRoadIndicies;
    /// Invoked when the last car has left (see RemoveCar).
    platform::CallbackList<> OnSlotEmpty;
    /// Authoring of road curves: radius of a round turn in world units.
    float GeneralCurveRadius = 18;
    /// The cars whose current slot this is, in the order they arrived.
    std::vector<platform::Ref<CarWithAI>> Vehicles;
    /// Cars Vehicles has room for from the start.
    static constexpr std::size_t kUsualQueue = 16;

    platform::Node* SplineParent() const { return splineParent.get(); }
    bool IsIntersection() const { return IntersectionNo != -1; }
    bool IsEmpty() const { return Vehicles.empty(); }
    /// True without a traffic light, or while the light is green.
    bool IsMoveAllowedByTrafficRules() const;
    ITrafficLight* TrafficLight() const;
    void SetTrafficLight(ITrafficLight* light);

    /// Appends this slot to BeforeSlots of each present next slot, in index order.
    void FillNextSlotsBefores();
    /// The road on which a new car may be created here now, or null while a car is
    /// still within the first 10 units of its road.
    platform::SplinePath* CanSpawnCar() const;
    /// Appends `car` to Vehicles (no duplicate check).
    void AddCar(CarWithAI& car);
    /// Removes the first occurrence of `car`; fires OnSlotEmpty whenever Vehicles is
    /// then empty, also when the car was not listed.
    void RemoveCar(CarWithAI& car);
    /// True when the slot owns no road: a dead end where cars leave the map.
    bool IsEnd() const;
    /// Roads[direction], else the first present road in index order, else null.
    platform::SplinePath* GetRoad(Direction direction) const;
    /// The slot at the far end of `road`; null when `road` is not one of this slot's.
    CarSlot* GetSlotOfRoad(const platform::SplinePath* road) const;
    /// The road that leads to `nextSlot`, or null.
    platform::SplinePath* GetSplineOfNextSlot(const CarSlot* nextSlot) const;
    /// The direction of `road`; FORWARD when it is not one of this slot's roads.
    Direction GetDirectionOfSpline(const platform::SplinePath* road) const;

    /// The slot that owns `road`: the one on the parent of the road node's parent
    /// (its splineParent's owner), or null.
    static CarSlot* OwnerOf(const platform::SplinePath* road);

    void OnEnable() override;
    void Start() override;

private:
    platform::Ref<ITrafficLight> trafficLight;
    static inline std::uint64_t madeOrGone = 0;
};
