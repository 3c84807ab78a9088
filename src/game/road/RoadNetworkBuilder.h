#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace platform {
class Node;
}
class CarSlot;

/// Builds a road network in code: slots under one parent node, each with the trigger
/// box that physics queries find it by and its road parent, and links that give a slot
/// its neighbours and build its roads to them (RoadBuilder). The built-in scenes of
/// headless runs, the test fixtures and the road network file are made with it.
class RoadNetworkBuilder {
public:
    /// With `signs`, every slot also carries a RoadSign with its four sign nodes.
    explicit RoadNetworkBuilder(platform::Node& slotParent, bool signs = false);

    /// A slot at `position` facing `yaw` degrees about y (0 faces +z, 90 faces +x), of
    /// junction `intersectionNo` (-1: none), marked on screen unless `inScreen` is false.
    CarSlot& Slot(const std::string& name, glm::vec3 position, float yaw, int intersectionNo, bool inScreen = true);
    /// Gives `slot` its three neighbours (null: none) and builds its roads to them.
    static void Link(CarSlot& slot, CarSlot* forward, CarSlot* right, CarSlot* left);

    /// Every slot made, in the order made.
    const std::vector<CarSlot*>& slots() const { return made; }

private:
    platform::Node& parent;
    bool withSigns;
    std::vector<CarSlot*> made;
};
