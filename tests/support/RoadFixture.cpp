/*
 * Builds a two-junction road network with its body catalogue as a node tree outside any scene, and
 * equips the cars placed on it. The constructor makes the whole tree, and Attach later hands its
 * ownership to a scene. AddCar, the header's template, calls FinishCar before the car joins the
 * tree or scene, so its references are already set by then. MakeBody supplies both the catalogue's
 * bodies and each car's placeholder body, so they have the same parts.
 */
#include "support/RoadFixture.h"

#include "game/GameTypes.h"
#include "game/road/RoadNetworkBuilder.h"
#include "platform/content/TypeRegistry.h"
#include "game/vehicles/CarSkin.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/SplineFollower.h"

namespace testing_support {

RoadFixture::RoadFixture(bool drivingKit) : driving(drivingKit) {
    // Bodies are copied from templates, which needs the game's types declared.
    RegisterGameTypes(platform::TypeRegistry::Global());
    detached = std::make_unique<platform::Node>("Level");
    // The plain pointers to the root and its children stay in use after Attach moves the owning
    // pointer away; AddCar still parents new cars to carsNode.
    rootNode = detached.get();
    map = &rootNode->AddComponent<SlotMapGenerator>();
    slotsNode = &rootNode->AddChild("Slots");
    carsNode = &rootNode->AddChild("Cars");
    map->slotParent.Reset(slotsNode);
    catalogue = &rootNode->AddComponent<CustomizationManager>();
    auto carBody = std::make_shared<platform::Template>(MakeBody("Car Body", driving));
    carBody->path = "bodies/Car.json";
    auto truckBody = std::make_shared<platform::Template>(MakeBody("Truck Body", driving));
    truckBody->path = "bodies/Truck.json";
    catalogue->carSkins.emplace_back(carBody);
    catalogue->TruckSkin = platform::TemplateRef<CarSkin>(truckBody);

    RoadNetworkBuilder builder(*slotsNode, true);
    // Assigns only the base-class part, so map, catalogue and the node pointers set above keep
    // their values.
    static_cast<TwoJunctionNetwork&>(*this) = TwoJunctionNetwork::Build(builder, *map, driving);
    all = builder.slots();
    if (driving) {
        brakeClip = platform::AudioSynth().Noise(0, 0.4f, 0.5f).Build("brake");
        engineClip = platform::AudioSynth().Tone(platform::Waveform::Sawtooth, 80, 160, 0, 0.6f, 0.4f).Build("engine");
    }
}

void RoadFixture::Attach(platform::Scene& target) {
    // From here on AddCar sends cars to the scene. The move below leaves detached null, so Release
    // has nothing left to give.
    scene = &target;
    target.Attach(std::move(detached));
}

void RoadFixture::FinishCar(platform::Node& carNode, CarWithAI& car, platform::SplinePath* road, double percent) {
    if (driving) {
        // Layer 8 gives the mask 1 << 8 = 256, so the mask selects the layer the cars themselves
        // are on.
        carNode.layer = vehicleLayer;
        car.vehicleMask = vehicleMask;
        auto& source = carNode.AddComponent<platform::AudioSource>();
        source.playOnAwake = false;
        car.audioSource.Reset(&source);
        car.brakeSounds = {brakeClip};
        car.accelerationSounds = {engineClip};
    }
    auto& volume = carNode.AddComponent<platform::BoxCollider>();
    volume.center = {0, 0.75f, 0};
    volume.size = {2, 1.5f, 4};
    volume.isTrigger = true;
    carNode.AddComponent<platform::Rigidbody>().isKinematic = true;
    auto& follower = carNode.AddComponent<platform::SplineFollower>();
    car.splineFollower.Reset(&follower);
    car.defaultRoad.Reset(road);
    // With a null road the car keeps its default position and an empty defaultRoad.
    if (road) {
        const platform::SplineSample at = road->Evaluate(percent);
        carNode.SetPositionAndRotation(at.position, at.rotation());
    }
    platform::Node& rotate = carNode.AddChild("Rotate");
    car.rotateParent.Reset(&rotate);
    // MakeBody puts the CarSkin on the body's root node, which is where the lookup below expects
    // it.
    platform::Node& body = rotate.AddChild(MakeBody("Placeholder", driving));
    car.currentCarSkin.Reset(body.GetComponent<CarSkin>());
}

std::unique_ptr<platform::Node> RoadFixture::MakeBody(const std::string& name, bool driving) {
    auto body = std::make_unique<platform::Node>(name);
    auto& skin = body->AddComponent<CarSkin>();
    platform::Node& selector = body->AddChild("Selector");
    skin.SelectorParent.Reset(&selector);
    // The position in this list is the Direction value, so Forward, Right, Left must stay in this
    // order.
    for (const char* arrow : {"Forward", "Right", "Left"}) skin.directions.emplace_back(&selector.AddChild(arrow));
    if (!driving) return body;
    skin.meshRotateParent.Reset(&body->AddChild("Mesh"));
    // Just in front of the car's box, so the car's own volume never answers its ray.
    platform::Node& ray = body->AddChild("Ray");
    // FinishCar's box is 4 long and centred on z 0, so its front is at z = 2 and the ray node sits
    // 0.05 beyond it.
    ray.setLocalPosition({0, 0.75f, 2.05f});
    skin.rayTransforms.emplace_back(&ray);
    const glm::vec3 wheelAt[] = {{0.9f, 0.3f, 1.3f}, {-0.9f, 0.3f, 1.3f}, {0.9f, 0.3f, -1.3f}, {-0.9f, 0.3f, -1.3f}};
    for (const glm::vec3& at : wheelAt) {
        platform::Node& wheel = body->AddChild("Wheel");
        wheel.setLocalPosition(at);
        skin.wheels.emplace_back(&wheel);
    }
    auto& trail = body->AddChild("Skid").AddComponent<platform::TrailEmitter>();
    trail.emitting = false;
    skin.trails.emplace_back(&trail);
    auto& outline = body->AddComponent<platform::Outline>();
    outline.setEnabled(false);
    skin.Outline.Reset(&outline);
    return body;
}

std::vector<platform::Node*> RoadFixture::Arrows(const CarWithAI& car) {
    std::vector<platform::Node*> out;
    // A car without a body gives an empty list.
    if (car.currentCarSkin)
        for (const auto& arrow : car.currentCarSkin->directions) out.push_back(arrow.get());
    return out;
}

}  // namespace testing_support
