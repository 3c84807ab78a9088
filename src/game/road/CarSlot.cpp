/*
 * Keeps a slot's queue of cars and answers questions about the roads that leave it. On being
 * enabled a slot enters itself in the lists of the slots it leads to, so links can be followed
 * backwards as well. Cars enter through AddCar and leave through RemoveCar, and CanSpawnCar reads
 * the same queue to see whether the start of a road is clear. The lookups between road, direction
 * and next slot all rest on Roads and NextSlots sharing one index.
 */
#include "game/road/CarSlot.h"

#include <algorithm>
#include <array>
#include <utility>

#include "game/road/ITrafficLight.h"
#include "game/road/RoadSign.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/core/Random.h"
#include "platform/spline/SplineFollower.h"

bool CarSlot::IsMoveAllowedByTrafficRules() const { return !trafficLight || trafficLight->ShowsGreen(); }

ITrafficLight* CarSlot::TrafficLight() const { return trafficLight.get(); }

// The light is held as a reference; until one is set, traffic rules let cars on this slot move.
void CarSlot::SetTrafficLight(ITrafficLight* light) { trafficLight.Reset(light); }

void CarSlot::OnEnable() {
    FillNextSlotsBefores();
    // Room for a long queue, so that cars arriving do not grow the list mid-level.
    Vehicles.reserve(kUsualQueue);
}

void CarSlot::Start() {
    // While a level runs the signs stay hidden; the arrows over the cars show the way.
    if (roadSign) roadSign->node().SetActive(false);
}

// Writes into the neighbours' lists, not this slot's own, and does not check whether it is already
// listed there.
void CarSlot::FillNextSlotsBefores() {
    for (const auto& next : NextSlots)
        if (next) next->BeforeSlots.emplace_back(this);
}

platform::SplinePath* CarSlot::CanSpawnCar() const {
    // The slot's own roads' lengths, looked up per car; a fixed list, as this runs
    // every frame for every spawner.
    std::array<std::pair<const platform::SplinePath*, double>, 3> lengths{};
    // Counts only the roads present, so lengths is filled without holes and the search below stops
    // before unused entries.
    std::size_t roadCount = 0;
    for (const auto& road : Roads)
        if (road) lengths[roadCount++] = {road.get(), road->length()};
    const auto lengthsEnd = lengths.begin() + static_cast<std::ptrdiff_t>(roadCount);
    for (const auto& car : Vehicles) {
        if (!car) continue;
        const platform::SplinePath* road = car->CurrentRoad();
        auto it = std::find_if(lengths.begin(), lengthsEnd, [&](const auto& e) { return e.first == road; });
        // A listed car may be on a road that is not this slot's; that road's own length is used
        // then. Without a road the length is 0, so the car blocks spawning.
        const double length = it != lengthsEnd ? it->second : (road ? road->length() : 0.0);
        const double percent = car->splineFollower ? car->splineFollower->percent() : 0.0;
        // The fraction driven times the length gives units from the road's start: 0.1 of an 80
        // unit road is 8 and blocks, 0.2 is 16 and does not. One such car blocks the whole slot,
        // whichever road it is on.
        if (percent * length < 10) return nullptr;
    }
    // A slot without spawn indices offers nothing rather than indexing an empty list.
    if (spawnebleRoadIndicies.empty()) return nullptr;
    const int pick = platform::Random::Range(0, static_cast<int>(spawnebleRoadIndicies.size()));
    const std::int32_t roadIndex = spawnebleRoadIndicies[static_cast<std::size_t>(pick)];
    // An index outside Roads yields null, as does a valid index whose road is empty, so callers
    // must handle null even when no car is near.
    if (roadIndex < 0 || roadIndex >= static_cast<std::int32_t>(Roads.size())) return nullptr;
    return Roads[static_cast<std::size_t>(roadIndex)].get();
}

void CarSlot::AddCar(CarWithAI& car) {
    Vehicles.emplace_back(&car);
    // slotListings counts the car's entries in slot lists, so it must change together with
    // Vehicles, here and in RemoveCar.
    ++car.slotListings;
}

void CarSlot::RemoveCar(CarWithAI& car) {
    auto it = std::find_if(Vehicles.begin(), Vehicles.end(), [&](const auto& v) { return v.get() == &car; });
    if (it != Vehicles.end()) {
        Vehicles.erase(it);
        --car.slotListings;
    }
    // Comes last, so that callbacks already find the car gone and its count lowered.
    if (Vehicles.empty() && !OnSlotEmpty.Empty()) OnSlotEmpty.Invoke();
}

bool CarSlot::IsEnd() const {
    return std::none_of(Roads.begin(), Roads.end(), [](const auto& road) { return static_cast<bool>(road); });
}

platform::SplinePath* CarSlot::GetRoad(Direction direction) const {
    // With only forward and right roads present, asking for LEFT gives the forward road, since the
    // search starts at index 0.
    if (auto* road = Roads[DirectionIndex(direction)].get()) return road;
    for (const auto& road : Roads)
        if (road) return road.get();
    return nullptr;
}

CarSlot* CarSlot::GetSlotOfRoad(const platform::SplinePath* road) const {
    // The test of `road` matters: a null argument would otherwise match the first empty entry of
    // Roads.
    for (std::size_t i = 0; i < Roads.size(); ++i)
        if (road && Roads[i].get() == road) return NextSlots[i].get();
    return nullptr;
}

platform::SplinePath* CarSlot::GetSplineOfNextSlot(const CarSlot* nextSlot) const {
    // If two roads lead to the same slot, the one with the lower index is returned.
    for (std::size_t i = 0; i < NextSlots.size(); ++i)
        if (nextSlot && NextSlots[i].get() == nextSlot) return Roads[i].get();
    return nullptr;
}

Direction CarSlot::GetDirectionOfSpline(const platform::SplinePath* road) const {
    for (std::size_t i = 0; i < Roads.size(); ++i)
        if (road && Roads[i].get() == road) return static_cast<Direction>(i);
    // Callers cannot tell this fallback from a real forward road.
    return Direction::FORWARD;
}

CarSlot* CarSlot::OwnerOf(const platform::SplinePath* road) {
    if (!road) return nullptr;
    // Climbs two levels, from the road's node to the splineParent and on to the slot's node; a
    // road hung at another depth finds no owner.
    const platform::Node* holder = road->node().parent();
    const platform::Node* slotNode = holder ? holder->parent() : nullptr;
    return slotNode ? slotNode->GetComponent<CarSlot>() : nullptr;
}
