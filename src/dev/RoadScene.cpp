/*
 * Puts together a small playable road level in code. Build makes the sounds, then the level node
 * with its catalogue and roads, attaches it, sets five cars on the roads and ends with
 * AddPlayObjects. That order matters: AddCar takes its sounds from `clips`, and AddPlayObjects
 * measures the slots and cars already in the scene. MakeCarNode and MakeBody return loose nodes
 * that the caller owns until it hands them on.
 */
#include "dev/RoadScene.h"

#include <algorithm>

#include <glm/common.hpp>

#include "game/economy/CustomizationManager.h"
#include "game/flow/CrashStreakUI.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/road/CarSlot.h"
#include "game/road/RoadNetworkBuilder.h"
#include "game/road/SlotMapGenerator.h"
#include "game/road/TwoJunctionNetwork.h"
#include "game/services/SDKManager.h"
#include "game/vehicles/CarSkin.h"
#include "game/vehicles/CarWithAI.h"
#include "game/vehicles/TrafficController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/content/Template.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/TrailEmitter.h"
#include "platform/spline/SplineFollower.h"

namespace dev {

// Assembles the car as a loose node and attaches it only once its road, route, sounds and body are
// set. The car refers to `road` without owning it, so the road must outlive the car's use of it.
CarWithAI& RoadScene::AddCar(platform::Scene& scene, platform::Node& parent, const std::string& name,
                             platform::SplinePath* road, double percent, std::vector<Direction> route) {
    auto carNode = MakeCarNode(name);
    auto& car = *carNode->GetComponent<CarWithAI>();
    auto& source = carNode->AddComponent<platform::AudioSource>();
    source.playOnAwake = false;
    car.audioSource.Reset(&source);
    // The indices rely on the order in which Build fills `clips`: the brake sound first, the
    // engine second.
    car.brakeSounds = {clips[0]};
    car.accelerationSounds = {clips[1]};
    car.splineFollower.Reset(&carNode->AddComponent<platform::SplineFollower>());
    car.direcitons = std::move(route);
    car.defaultRoad.Reset(road);
    const platform::SplineSample at = road->Evaluate(percent);
    carNode->SetPositionAndRotation(at.position, at.rotation());

    // The body hangs under this extra node, so it can be tilted without turning the collider,
    // which sits on the car node itself.
    platform::Node& rotate = carNode->AddChild("Rotate");
    car.rotateParent.Reset(&rotate);
    car.currentCarSkin.Reset(rotate.AddChild(MakeBody("Placeholder")).GetComponent<CarSkin>());
    // carNode is empty after the move, so the car is fetched again from the node that Attach
    // returns.
    return *scene.Attach(std::move(carNode), &parent).GetComponent<CarWithAI>();
}

std::unique_ptr<platform::Node> RoadScene::MakeCarNode(const std::string& name) {
    auto carNode = std::make_unique<platform::Node>(name);
    carNode->layer = vehicleLayer;
    auto& car = carNode->AddComponent<CarWithAI>();
    // The layer is an index and the mask a set of bits: layer 8 becomes 1 << 8 = 256.
    car.vehicleMask = 1 << vehicleLayer;
    auto& volume = carNode->AddComponent<platform::BoxCollider>();
    // With a height of 1.5 the centre at 0.75 puts the box's underside at the node's own height;
    // its length of 4 reaches from -2 to 2 along z.
    volume.center = {0, 0.75f, 0};
    volume.size = {2, 1.5f, 4};
    volume.isTrigger = true;
    carNode->AddComponent<platform::Rigidbody>().isKinematic = true;
    return carNode;
}

std::unique_ptr<platform::Node> RoadScene::MakeBody(const std::string& name) {
    auto body = std::make_unique<platform::Node>(name);
    auto& skin = body->AddComponent<CarSkin>();
    platform::Node& selector = body->AddChild("Selector");
    skin.SelectorParent.Reset(&selector);
    // The arrows are stored in this order, so any index into `directions` depends on it.
    for (const char* arrow : {"Forward", "Right", "Left"}) skin.directions.emplace_back(&selector.AddChild(arrow));
    skin.meshRotateParent.Reset(&body->AddChild("Mesh"));
    // Just in front of the car's box, so the car's own volume never answers its ray.
    platform::Node& ray = body->AddChild("Ray");
    // The box ends at z = 2, so the ray starts 0.05 beyond it, at half the box's height.
    ray.setLocalPosition({0, 0.75f, 2.05f});
    skin.rayTransforms.emplace_back(&ray);
    for (int i = 0; i < 4; ++i) skin.wheels.emplace_back(&body->AddChild("Wheel"));
    auto& trail = body->AddChild("Skid").AddComponent<platform::TrailEmitter>();
    trail.emitting = false;
    skin.trails.emplace_back(&trail);
    return body;
}

void RoadScene::AddPlayObjects(platform::Scene& scene) {
    // Starts inside out, so that the first slot sets both corners. With no slots low.x stays above
    // high.x, which is the test used below for an empty scene.
    glm::vec3 low(1e9f), high(-1e9f);
    std::uint32_t carLayers = 0;
    for (const CarSlot* slot : scene.FindObjectsOfType<CarSlot>()) {
        low = glm::min(low, slot->node().position());
        high = glm::max(high, slot->node().position());
    }
    for (const CarWithAI* car : scene.FindObjectsOfType<CarWithAI>()) carLayers |= 1u << car->node().layer;
    if (!platform::Camera::main()) {
        // From straight above, high enough for the slots' extent to fit the portrait view.
        const glm::vec3 centre = low.x <= high.x ? (low + high) * 0.5f : glm::vec3(0);
        // Width counts 1.9 times because the portrait view is narrower than it is tall. Slots 40
        // wide and 60 deep give max(76, 60) + 20 = 96 as the camera's height; a scene without
        // slots gets 100.
        const float extent = low.x <= high.x ? std::max((high.x - low.x) * 1.9f, high.z - low.z) + 20 : 100;
        platform::Node& cameraNode = scene.CreateNode("Camera");
        cameraNode.setPosition({centre.x, extent, centre.z});
        // The target lies a hair off in z: a view exactly straight down would run along the
        // vertical axis and leave the camera's turn about it undefined.
        cameraNode.LookAt({centre.x, 0, centre.z + 0.01f});
        cameraNode.AddComponent<platform::Camera>().isMain = true;
    }
    platform::Node& flowNode = scene.CreateNode("Flow");
    if (!LevelContent::Instance()) flowNode.AddComponent<LevelContent>();
    auto& flow = flowNode.AddComponent<UIManager>();
    flow.MoveCount = 5;
    // A level already in play, with no catalogue: the controller's start-up would open the menu.
    flow.setEnabled(false);
    flowNode.AddComponent<CrashStreakUI>();
    // The mask joins the layers of the cars found, so cars on layers 8 and 10 give 256 + 1024 =
    // 1280. A scene without cars falls back to the vehicle layer, as an empty mask would match
    // nothing.
    flowNode.AddComponent<TrafficController>().vehicleMask = static_cast<std::int32_t>(carLayers ? carLayers : 1u << vehicleLayer);
    flowNode.AddComponent<SDKManager>();
}

void RoadScene::Build(platform::Scene& scene) {
    clips = {platform::AudioSynth().Noise(0, 0.4f, 0.5f).Build("brake"),
             platform::AudioSynth().Tone(platform::Waveform::Sawtooth, 80, 160, 0, 0.6f, 0.4f).Build("engine")};

    // `slots` and `cars` below stay valid after the level is moved into the scene: the ownership
    // moves, the nodes stay where they are.
    auto level = std::make_unique<platform::Node>("Level");
    level->AddComponent<LevelContent>();
    auto& catalogue = level->AddComponent<CustomizationManager>();
    catalogue.carSkins.emplace_back(std::make_shared<platform::Template>(MakeBody("Car Body")));
    catalogue.TruckSkin = platform::TemplateRef<CarSkin>(std::make_shared<platform::Template>(MakeBody("Truck Body")));
    auto& map = level->AddComponent<SlotMapGenerator>();
    platform::Node& slots = level->AddChild("Slots");
    platform::Node& cars = level->AddChild("Cars");
    map.slotParent.Reset(&slots);

    RoadNetworkBuilder builder(slots);
    const TwoJunctionNetwork network = TwoJunctionNetwork::Build(builder, map, true);
    scene.Attach(std::move(level));

    using D = Direction;
    AddCar(scene, cars, "Waiter", network.S0->Roads[0].get(), 0, {D::FORWARD, D::LEFT});
    AddCar(scene, cars, "Queue", network.SS->Roads[0].get(), 0.3, {D::FORWARD, D::FORWARD});
    AddCar(scene, cars, "Crosser", network.W0->Roads[0].get(), 0, {D::FORWARD});
    // Both cars share one road, and the larger fraction is further along it: Lead at 0.2 starts
    // ahead of Follow at 0.1.
    AddCar(scene, cars, "Lead", network.L0->Roads[0].get(), 0.2, {});
    AddCar(scene, cars, "Follow", network.L0->Roads[0].get(), 0.1, {});

    AddPlayObjects(scene);
}

}  // namespace dev
