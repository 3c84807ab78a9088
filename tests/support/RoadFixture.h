#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/road/CarSlot.h"
#include "game/road/Direction.h"
#include "game/road/SlotMapGenerator.h"
#include "game/economy/CustomizationManager.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Scene.h"

namespace testing_support {

/// A small road network with two junctions, built in code:
///
///   junction 0 at the origin, approached from the south by S0 (x = 2, facing +z) and
///   from the west by W0 (z = -2, facing +x); its exits are N0 (north, a plain slot
///   whose one road leads on to junction 1), E0, WOut0 and SOut0 (dead ends). A
///   plain feeder SS leads into S0. Sources of junction 0: W0 only.
///
///   junction 1 at (0, 0, 80), approached from the south by S1; its exits N1, E1 and
///   W1 are dead ends. Junction 1 has no sources: every car arriving there waits.
///
/// The root also carries the body catalogue: one car body and one truck body, made
/// in code, each with three arrows. Roads are made by RoadBuilder (straight on, round turns at the junctions); every
/// slot is on screen. Nothing is in a scene until Attach.
///
/// With `driving`, the network is ready for cars that drive themselves:
///   a long straight lane away from the junctions: plain slot L0 at (100, 0, 0) facing
///   +z, whose one road runs 200 units to L1, a dead end;
///   cars on `vehicleLayer`, looking ahead on it, with an audio source, one brake and
///   one engine clip; bodies with one ray node just in front of the car's box (4 long,
///   centred), four wheels, a tilt node, a skid-mark trail and an outline.
/// Without it the network is the one saved as the road network file.
class RoadFixture {
public:
    explicit RoadFixture(bool driving = false);

    /// Puts the network into `scene` (the slots' creation steps run).
    void Attach(platform::Scene& scene);

    /// A car standing on `road` at `percent`, facing along it, with a three-arrow
    /// body; put into the scene under the network when it is attached, else kept for
    /// Attach. CarType must derive from CarWithAI.
    template <class CarType = CarWithAI>
    CarType& AddCar(const std::string& name, platform::SplinePath* road, double percent,
                    std::vector<Direction> route = {});

    platform::Node* root() const { return rootNode; }
    platform::Node* slotParent() const { return slotsNode; }
    SlotMapGenerator* map = nullptr;
    CustomizationManager* catalogue = nullptr;

    CarSlot *SS = nullptr, *S0 = nullptr, *W0 = nullptr, *N0 = nullptr, *E0 = nullptr, *WOut0 = nullptr,
            *SOut0 = nullptr;
    CarSlot *S1 = nullptr, *N1 = nullptr, *E1 = nullptr, *W1 = nullptr;
    /// The long lane, with `driving` only.
    CarSlot *L0 = nullptr, *L1 = nullptr;
    std::vector<CarSlot*> all;

    static constexpr int vehicleLayer = 8;
    static constexpr std::int32_t vehicleMask = 1 << vehicleLayer;
    std::shared_ptr<platform::AudioClip> brakeClip;
    std::shared_ptr<platform::AudioClip> engineClip;

    /// Hands the network over, for saving it as a template.
    std::unique_ptr<platform::Node> Release() { return std::move(detached); }

    /// A body template root: a CarSkin with three arrows under its selector; with
    /// `driving` also the ray node, wheels, tilt node, trail and outline.
    static std::unique_ptr<platform::Node> MakeBody(const std::string& name, bool driving = false);

    /// The arrows of a car's body, in Direction order.
    static std::vector<platform::Node*> Arrows(const CarWithAI& car);

private:
    CarSlot& MakeSlot(const std::string& name, glm::vec3 position, float yaw, int intersectionNo);
    void FinishCar(platform::Node& carNode, CarWithAI& car, platform::SplinePath* road, double percent);

    std::unique_ptr<platform::Node> detached;
    platform::Node* rootNode = nullptr;
    platform::Node* slotsNode = nullptr;
    platform::Node* carsNode = nullptr;
    platform::Scene* scene = nullptr;
    bool driving = false;
};

template <class CarType>
CarType& RoadFixture::AddCar(const std::string& name, platform::SplinePath* road, double percent,
                             std::vector<Direction> route) {
    auto carNode = std::make_unique<platform::Node>(name);
    auto& car = carNode->AddComponent<CarType>();
    car.direcitons = std::move(route);
    FinishCar(*carNode, car, road, percent);
    if (scene) {
        scene->Attach(std::move(carNode), carsNode);
    } else {
        carsNode->AddChild(std::move(carNode));
    }
    return car;
}

}  // namespace testing_support
