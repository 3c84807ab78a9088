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

namespace dev {

/// The built-in road scene of headless runs: the two-junction network with its long
/// lane (TwoJunctionNetwork: junction 0 with the waiting approach S0, the source W0 and
/// the feeder SS; the lane N0 on to junction 1, where every car waits; a long straight
/// lane L0 to L1), a body catalogue, cars placed on it, and the play objects
/// (AddPlayObjects).
///
/// Cars: Waiter holds at S0 (route straight on, then left at junction 1); Queue comes
/// up behind it from SS (straight on); Crosser drives across junction 0 from W0; Lead
/// and Follow cruise along the long lane, Follow behind. Until cars leave the map, a
/// car at the end of its route stays at the end of its last road.
class RoadScene {
public:
    static constexpr int vehicleLayer = 8;

    void Build(platform::Scene& scene);
    /// What a scene needs to be played by scripted taps, for scenes that have none:
    /// a main camera from above over the slots (when there is no main camera), level
    /// content (when there is none), the game flow with 5 moves, the streak counter,
    /// the tap input on the cars' layers, and the SDKs.
    static void AddPlayObjects(platform::Scene& scene);
    /// A body template: arrows, one ray node at the front, wheels, tilt node, skid trail.
    static std::unique_ptr<platform::Node> MakeBody(const std::string& name);
    /// A car node on the vehicle layer with its trigger volume and kinematic body;
    /// follower, sounds and body are the caller's.
    static std::unique_ptr<platform::Node> MakeCarNode(const std::string& name);

private:
    CarWithAI& AddCar(platform::Scene& scene, platform::Node& parent, const std::string& name,
                      platform::SplinePath* road, double percent, std::vector<Direction> route);

    std::vector<std::shared_ptr<platform::AudioClip>> clips;
};

}  // namespace dev
