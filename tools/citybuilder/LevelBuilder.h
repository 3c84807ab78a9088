#pragma once

#include <array>
#include <memory>
#include <vector>

#include "CityLayout.h"

namespace platform {
class AssetDatabase;
class Node;
class SplinePath;
}  // namespace platform

class CarSlot;

/// Builds an environment's general level from its layout: the slots of every junction
/// (one approach per lane in, one exit per lane out, entries and dead ends at the map's
/// edge, the ring of a roundabout) with their roads, the intersection table and its sources, the placed
/// cars, traffic lights, crossings with their walkers, pavement walkers, the train line
/// and the road surface. The tree is detached: nothing of it has run.
class LevelBuilder {
public:
    /// Sizes of what was built, for the tool's report.
    struct Counts {
        int junctions = 0, slots = 0, cars = 0, lights = 0, croswalks = 0, pedestrians = 0, trains = 0;
    };

    LevelBuilder(const CityLayout& layout, platform::AssetDatabase& assets, const platform::Node* carTemplate);

    std::unique_ptr<platform::Node> Build();
    const Counts& counts() const { return made; }

private:
    const CityLayout& layout;
    platform::AssetDatabase& assets;
    const platform::Node* carTemplate;
    Counts made;

    platform::Node* root = nullptr;
    platform::Node* slots = nullptr;
    platform::Node* cars = nullptr;
    /// Per junction and arm, one slot per lane (lane 0 next to the middle line).
    using Lanes = std::array<std::vector<CarSlot*>, 4>;
    std::vector<Lanes> approach, exit, entry, deadEnd;
    /// A roundabout's ring: per arm the slot on the ring just before the arm's exit
    /// (which gives way to nothing) and the stretch of ring from just after its entry.
    std::vector<std::array<CarSlot*, 4>> ring, ringOn;
    /// The first intersection number of each junction: a roundabout takes one per arm.
    std::vector<int> firstIntersection;
    std::vector<std::array<platform::Node*, 4>> lightAt;
    std::vector<platform::Node*> carNodes;

    CarSlot& MakeSlot(const std::string& name, const glm::vec3& at, const glm::vec3& heading);
    void MakeSlots();
    void MakeRing(std::size_t j);
    void Connect();
    void ConnectRing(std::size_t j);
    void ConnectOut(std::size_t j, std::size_t a);
    void PlaceCar(platform::SplinePath& road, double percent);
    void PlaceCars();
    void PlaceLights();
    void PlaceCroswalks();
    void PlaceWalkers();
    void PlaceTrain();
    std::unique_ptr<platform::Node> MakeCar(const std::string& name);
    std::unique_ptr<platform::Node> Copy(const char* templatePath);
};
