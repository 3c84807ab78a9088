#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/road/CarSlot.h"
#include "game/road/Direction.h"
#include "game/road/SlotMapGenerator.h"
#include "game/road/TwoJunctionNetwork.h"
#include "game/economy/CustomizationManager.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Scene.h"

namespace testing_support {

/// The two-junction network (TwoJunctionNetwork, every slot with its road sign), built
/// in code. The root also carries the body catalogue: one car body and one truck body,
/// made in code, each with three arrows. Nothing is in a scene until Attach.
///
/// With `driving`, the network is ready for cars that drive themselves: it has the long
/// lane L0 to L1; cars are on `vehicleLayer`, looking ahead on it, with an audio source,
/// one brake and one engine clip; bodies have one ray node just in front of the car's
/// box (4 long, centred), four wheels, a tilt node, a skid-mark trail and an outline.
/// Without it the network is the one saved as the road network file.
class RoadFixture : public TwoJunctionNetwork {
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
