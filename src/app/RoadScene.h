#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/road/Direction.h"

namespace platform {
class AudioClip;
class Node;
class Scene;
class SplinePath;
}  // namespace platform

class CarSlot;
class CarWithAI;

namespace app {

/// The built-in road scene of headless runs, until levels load from content: the
/// test fixture's network (junction 0 with the waiting approach S0, the source W0 and
/// the feeder SS; the lane N0 on to junction 1, where every car waits; a long
/// straight lane L0 to L1), with cars placed on it, a camera over it from above and
/// the level's flow objects (5 moves, the streak counter, the tap input, the SDKs).
///
/// Cars: Waiter holds at S0 (route straight on, then left at junction 1); Queue comes
/// up behind it from SS (straight on); Crosser drives across junction 0 from W0; Lead
/// and Follow cruise along the long lane, Follow behind. Until cars leave the map, a
/// car at the end of its route stays at the end of its last road.
class RoadScene {
public:
    static constexpr int vehicleLayer = 8;

    void Build(platform::Scene& scene);

private:
    CarSlot& MakeSlot(platform::Node& parent, const std::string& name, float x, float z, float yaw, int junction);
    CarWithAI& AddCar(platform::Scene& scene, platform::Node& parent, const std::string& name,
                      platform::SplinePath* road, double percent, std::vector<Direction> route);

    std::vector<std::shared_ptr<platform::AudioClip>> clips;
};

}  // namespace app
