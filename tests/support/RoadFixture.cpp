#include "support/RoadFixture.h"

#include "game/GameTypes.h"
#include "game/road/RoadBuilder.h"
#include "platform/content/TypeRegistry.h"
#include "game/road/RoadSign.h"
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

    // Junction 0 at the origin. Yaw 0 faces +z, 90 faces +x.
    SS = &MakeSlot("SS", {2, 0, -40}, 0, -1);
    S0 = &MakeSlot("S0", {2, 0, -10}, 0, 0);
    W0 = &MakeSlot("W0", {-10, 0, -2}, 90, 0);
    N0 = &MakeSlot("N0", {2, 0, 10}, 0, -1);
    E0 = &MakeSlot("E0", {10, 0, -2}, 90, -1);
    WOut0 = &MakeSlot("WOut0", {-10, 0, 2}, -90, -1);
    SOut0 = &MakeSlot("SOut0", {-2, 0, -10}, 180, -1);
    // Junction 1 at (0, 0, 80).
    S1 = &MakeSlot("S1", {2, 0, 70}, 0, 1);
    N1 = &MakeSlot("N1", {2, 0, 90}, 0, -1);
    E1 = &MakeSlot("E1", {10, 0, 78}, 90, -1);
    W1 = &MakeSlot("W1", {-10, 0, 82}, -90, -1);

    auto link = [](CarSlot* slot, CarSlot* forward, CarSlot* right, CarSlot* left) {
        slot->Forward.Reset(forward);
        slot->Right.Reset(right);
        slot->Left.Reset(left);
        RoadBuilder::BuildRoads(*slot);
    };
    link(SS, S0, nullptr, nullptr);
    link(S0, N0, E0, WOut0);
    link(W0, E0, SOut0, N0);
    link(N0, S1, nullptr, nullptr);
    link(S1, N1, E1, W1);
    if (driving) {
        L0 = &MakeSlot("L0", {100, 0, 0}, 0, -1);
        L1 = &MakeSlot("L1", {100, 0, 200}, 0, -1);
        link(L0, L1, nullptr, nullptr);
        brakeClip = platform::AudioSynth().Noise(0, 0.4f, 0.5f).Build("brake");
        engineClip = platform::AudioSynth().Tone(platform::Waveform::Sawtooth, 80, 160, 0, 0.6f, 0.4f).Build("engine");
    }

    map->ConnectIntersections();
    map->Intersections[0].Sources.emplace_back(W0);
}

CarSlot& RoadFixture::MakeSlot(const std::string& name, glm::vec3 position, float yaw, int intersectionNo) {
    platform::Node& node = slotsNode->AddChild(name);
    node.setPosition(position);
    node.setEulerAngles({0, yaw, 0});
    auto& slot = node.AddComponent<CarSlot>();
    slot.IntersectionNo = intersectionNo;
    slot.IsInScreen = true;
    // Slots are found by physics queries around a point.
    auto& box = node.AddComponent<platform::BoxCollider>();
    box.size = {3, 1, 3};
    box.isTrigger = true;
    slot.splineParent.Reset(&node.AddChild("Roads"));
    platform::Node& signNode = node.AddChild("Sign");
    auto& sign = signNode.AddComponent<RoadSign>();
    sign.forward.Reset(&signNode.AddChild("forward"));
    sign.left.Reset(&signNode.AddChild("left"));
    sign.right.Reset(&signNode.AddChild("right"));
    sign.two_way.Reset(&signNode.AddChild("two_way"));
    slot.roadSign.Reset(&sign);
    all.push_back(&slot);
    return slot;
}

void RoadFixture::Attach(platform::Scene& target) {
    scene = &target;
    target.Attach(std::move(detached));
}

void RoadFixture::FinishCar(platform::Node& carNode, CarWithAI& car, platform::SplinePath* road, double percent) {
    if (driving) {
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
    if (road) {
        const platform::SplineSample at = road->Evaluate(percent);
        carNode.SetPositionAndRotation(at.position, at.rotation());
    }
    platform::Node& rotate = carNode.AddChild("Rotate");
    car.rotateParent.Reset(&rotate);
    platform::Node& body = rotate.AddChild(MakeBody("Placeholder", driving));
    car.currentCarSkin.Reset(body.GetComponent<CarSkin>());
}

std::unique_ptr<platform::Node> RoadFixture::MakeBody(const std::string& name, bool driving) {
    auto body = std::make_unique<platform::Node>(name);
    auto& skin = body->AddComponent<CarSkin>();
    platform::Node& selector = body->AddChild("Selector");
    skin.SelectorParent.Reset(&selector);
    for (const char* arrow : {"Forward", "Right", "Left"}) skin.directions.emplace_back(&selector.AddChild(arrow));
    if (!driving) return body;
    skin.meshRotateParent.Reset(&body->AddChild("Mesh"));
    // Just in front of the car's box, so the car's own volume never answers its ray.
    platform::Node& ray = body->AddChild("Ray");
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
    if (car.currentCarSkin)
        for (const auto& arrow : car.currentCarSkin->directions) out.push_back(arrow.get());
    return out;
}

}  // namespace testing_support
