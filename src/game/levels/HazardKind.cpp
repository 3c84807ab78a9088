/*
 * Ties each hazard key to its default node path, the generator's maximum, the environment's parent
 * node and a function that counts components under a root.
 */
#include "game/levels/HazardKind.h"

#include <array>

#include "game/hazards/TrafficLight.h"
#include "game/levels/LevelGenerator.h"
#include "game/road/Croswalk.h"
#include "platform/core/Node.h"

namespace {

template <class T>
std::size_t Count(const platform::Node& root) {
    return root.GetComponentsInChildren<T>().size();
}

// Static storage keeps the span from HazardKinds() valid after the call returns.
const std::array<HazardKind, 2> kKinds = {{
    {"lights", "TrafficLights", &LevelGenerator::maxLightCount, &LevelGeneratorSetup::trafficLightParent,
     &Count<TrafficLight>},
    {"croswalks", "Croswalks", &LevelGenerator::maxCroswalkCount, &LevelGeneratorSetup::croswalkParent,
     &Count<Croswalk>},
}};

}  // namespace

std::span<const HazardKind> HazardKinds() { return kKinds; }
