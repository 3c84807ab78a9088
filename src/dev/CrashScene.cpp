/*
 * Builds a small crash level in code and keeps a record of its cars while it runs. Build makes the
 * templates, the flow objects and the road network, attaches the level and then places five cars.
 * Observe is meant to run after each frame: it fills the seen list and the spawn and exit
 * counters, which PrintSummary later combines with the flow's own counts. Build has to run first,
 * since it sets the level reference that the summary searches for thrown parts.
 */
#include "dev/CrashScene.h"

#include "dev/RoadScene.h"

#include <algorithm>

#include "game/economy/CustomizationManager.h"
#include "game/flow/CrashStreakUI.h"
#include "game/flow/OrbitalCamera.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelGenerator.h"
#include "game/road/CarSlot.h"
#include "game/road/RoadNetworkBuilder.h"
#include "game/road/SlotMapGenerator.h"
#include "game/vehicles/CarSkin.h"
#include "game/vehicles/CarWithAI.h"
#include "game/vehicles/TrafficController.h"
#include "platform/content/Template.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/spline/SplineFollower.h"

namespace dev {

namespace {

// Lanes 4 apart; the junction at the origin, spawners and ends 60 out, off the view.
constexpr float far = 60;
// Distance of the approach and exit slots from the origin. With far at 60, each outer road spans
// 48.
constexpr float near = 12;

}  // namespace

std::unique_ptr<platform::Node> CrashScene::MakeCarNode(const std::string& name) {
    auto carNode = RoadScene::MakeCarNode(name);
    auto& car = *carNode->GetComponent<CarWithAI>();
    // The follower and the turning node are wired by hand here, so spawned copies and placed cars
    // start from the same setup.
    car.splineFollower.Reset(&carNode->AddComponent<platform::SplineFollower>());
    car.rotateParent.Reset(&carNode->AddChild("Rotate"));
    return carNode;
}

std::unique_ptr<platform::Node> CrashScene::MakeBody() {
    auto body = std::make_unique<platform::Node>("Body");
    auto& skin = body->AddComponent<CarSkin>();
    platform::Node& selector = body->AddChild("Selector");
    skin.SelectorParent.Reset(&selector);
    // Order matters: ArrowName in the car summary reads entry 0 as forward, 1 as right and 2 as
    // left.
    for (const char* arrow : {"Forward", "Right", "Left"}) skin.directions.emplace_back(&selector.AddChild(arrow));
    skin.meshRotateParent.Reset(&body->AddChild("Mesh"));
    skin.shadowPlane.Reset(&body->AddChild("Shadow"));
    platform::Node& ray = body->AddChild("Ray");
    ray.setLocalPosition({0, 0.75f, 2.05f});
    skin.rayTransforms.emplace_back(&ray);
    // Front right, front left, back right, back left; detachable, so switched off and kinematic.
    const glm::vec3 corners[] = {{0.9f, 0.3f, 1.3f}, {-0.9f, 0.3f, 1.3f}, {0.9f, 0.3f, -1.3f}, {-0.9f, 0.3f, -1.3f}};
    auto part = [&](const char* name, glm::vec3 at) {
        platform::Node& n = body->AddChild(name);
        n.setLocalPosition(at);
        auto& box = n.AddComponent<platform::BoxCollider>();
        box.size = {0.4f, 0.6f, 0.6f};
        box.setEnabled(false);
        n.AddComponent<platform::Rigidbody>().isKinematic = true;
        return platform::Ref<platform::Node>(&n);
    };
    for (const glm::vec3& at : corners) {
        skin.wheels.push_back(part("Wheel", at));
        // Doors are derived from the wheel corners, slightly farther out and nearer the middle:
        // the corner (0.9, 0.3, 1.3) gives a door at about (0.99, 0.8, 0.52). Wheels and doors
        // therefore share the same index order.
        skin.doors.push_back(part("Door", glm::vec3(at.x * 1.1f, 0.8f, at.z * 0.4f)));
    }
    return body;
}

CarWithAI& CrashScene::AddCar(platform::Scene& scene, platform::Node& parent, const std::string& name,
                              platform::SplinePath* road, double percent, std::vector<Direction> route) {
    auto carNode = MakeCarNode(name);
    auto& car = *carNode->GetComponent<CarWithAI>();
    // Route, road and pose are set while the node is still outside the scene, so they are in place
    // when Attach hands it over. The road must not be null, because it is evaluated at once for
    // the starting pose.
    car.direcitons = std::move(route);
    car.defaultRoad.Reset(road);
    const platform::SplineSample at = road->Evaluate(percent);
    carNode->SetPositionAndRotation(at.position, at.rotation());
    return *scene.Attach(std::move(carNode), &parent).GetComponent<CarWithAI>();
}

void CrashScene::Build(platform::Scene& scene) {
    carTemplate = std::make_shared<platform::Template>(MakeCarNode("Car"));
    bodyTemplate = std::make_shared<platform::Template>(MakeBody());

    // The catalogue and the flow come first: cars and the level read them.
    platform::Node& cameraNode = scene.CreateNode("Camera");
    cameraNode.AddComponent<platform::Camera>().isMain = true;
    cameraNode.AddComponent<OrbitalCamera>();
    auto& generator = scene.CreateNode("LevelGenerator").AddComponent<LevelGenerator>();
    generator.screenSize = {540, 960};
    platform::Node& flowNode = scene.CreateNode("Flow");
    auto& flow = flowNode.AddComponent<UIManager>();
    flow.MoveCount = 5;
    // A level already in play, with no catalogue: the controller's start-up would open the menu.
    flow.setEnabled(false);
    flow.CarPrefab = platform::TemplateRef<CarWithAI>(carTemplate);
    flowNode.AddComponent<CrashStreakUI>();
    flowNode.AddComponent<TrafficController>().vehicleMask = 1 << vehicleLayer;
    auto& bodies = scene.CreateNode("Catalogue").AddComponent<CustomizationManager>();
    bodies.carSkins.emplace_back(bodyTemplate);
    // One body for trucks too (they keep a truck's box): no spawned car is left without one.
    bodies.TruckSkin = platform::TemplateRef<CarSkin>(bodyTemplate);

    platform::Node& ground = scene.CreateNode("Ground");
    ground.setPosition({0, -0.5f, 0});
    // The box is 1 high and centred at y = -0.5, which puts its top at y = 0, the height of the
    // road slots.
    ground.AddComponent<platform::BoxCollider>().size = {400, 1, 400};

    auto levelNode = std::make_unique<platform::Node>("Level");
    auto& content = levelNode->AddComponent<LevelContent>();
    auto& map = levelNode->AddComponent<SlotMapGenerator>();
    platform::Node& slots = levelNode->AddChild("Slots");
    platform::Node& cars = levelNode->AddChild("Cars");
    platform::Node& target = levelNode->AddChild("CameraTarget");
    map.slotParent.Reset(&slots);
    content.CarParent.Reset(&cars);
    content.cameraTarget.Reset(&target);
    content.camZoom = 70;
    content.MoveCount = 5;
    content.TargetCrash = 3;
    // The controller is off (no catalogue starts this level): give it the level's
    // target, or its first crash would win and block the second tap.
    flow.crashTarget = content.TargetCrash;
    platform::Node& start = levelNode->AddChild("CameraStart");
    start.setEulerAngles({70, 0, 0});
    content.camStartPos.Reset(&start);

    // Yaw 90 heads east (+x), 0 north (+z), -90 west and 180 south. Lanes lie 2 to either side of
    // the axes, with traffic on the right: eastbound at z = -2, westbound at z = 2, northbound at
    // x = 2, southbound at x = -2.
    RoadNetworkBuilder network(slots);
    CarSlot& WSp = network.Slot("WSp", {-far, 0, -2}, 90, -1, false);
    CarSlot& W0 = network.Slot("W0", {-near, 0, -2}, 90, 0, true);
    CarSlot& SSp = network.Slot("SSp", {2, 0, -far}, 0, -1, false);
    CarSlot& S0 = network.Slot("S0", {2, 0, -near}, 0, 0, true);
    CarSlot& E0 = network.Slot("E0", {near, 0, -2}, 90, -1, true);
    CarSlot& EEnd = network.Slot("EEnd", {far, 0, -2}, 90, -1, false);
    CarSlot& N0 = network.Slot("N0", {2, 0, near}, 0, -1, true);
    CarSlot& NEnd = network.Slot("NEnd", {2, 0, far}, 0, -1, false);
    CarSlot& WOut = network.Slot("WOut", {-near, 0, 2}, -90, -1, true);
    CarSlot& WEnd = network.Slot("WEnd", {-far, 0, 2}, -90, -1, false);
    CarSlot& SOut = network.Slot("SOut", {-2, 0, -near}, 180, -1, true);
    CarSlot& SEnd = network.Slot("SEnd", {-2, 0, -far}, 180, -1, false);
    RoadNetworkBuilder::Link(WSp, &W0, nullptr, nullptr);
    RoadNetworkBuilder::Link(SSp, &S0, nullptr, nullptr);
    // The targets are given as straight on, right, left. Eastbound W0 goes on to E0, turns right
    // to SOut or left to N0; northbound S0 goes on to N0, turns right to E0 or left to WOut.
    // Swapping two arguments would send cars down the wrong branch.
    RoadNetworkBuilder::Link(W0, &E0, &SOut, &N0);
    RoadNetworkBuilder::Link(S0, &N0, &E0, &WOut);
    RoadNetworkBuilder::Link(E0, &EEnd, nullptr, nullptr);
    RoadNetworkBuilder::Link(N0, &NEnd, nullptr, nullptr);
    RoadNetworkBuilder::Link(WOut, &WEnd, nullptr, nullptr);
    RoadNetworkBuilder::Link(SOut, &SEnd, nullptr, nullptr);
    // Each spawner has a single outgoing road, so 0 is the only index it can offer.
    for (CarSlot* spawner : {&WSp, &SSp}) spawner->spawnebleRoadIndicies = {0};
    content.Spawners = {platform::Ref<CarSlot>(&WSp), platform::Ref<CarSlot>(&SSp)};
    map.ConnectIntersections();
    // Naming W0 as a source, and not S0, is what separates the flowing approach from the held one.
    // The entry at index 0 is used without a check, so the intersection must exist by this point.
    map.Intersections[0].Sources.emplace_back(&W0);
    // The reference stays good after the move below, which passes on ownership of the node without
    // relocating its components.
    level.Reset(&content);
    startOutside = content.outsideCarCount;
    scene.Attach(std::move(levelNode));

    using D = Direction;
    // Cars come after the linking because AddCar needs finished roads. Lead at 0.5 starts ahead of
    // Follow at 0.25 on the same road, and Waiter at 0 stands at the very start of its road. The
    // two leavers have empty routes, as E0 and N0 each link to one end slot and leave no turn to
    // choose.
    AddCar(scene, cars, "Lead", WSp.Roads[0].get(), 0.5, {D::FORWARD});
    AddCar(scene, cars, "Follow", WSp.Roads[0].get(), 0.25, {D::FORWARD});
    AddCar(scene, cars, "Waiter", S0.Roads[0].get(), 0, {D::FORWARD});
    AddCar(scene, cars, "EastLeaver", E0.Roads[0].get(), 0.3, {});
    AddCar(scene, cars, "NorthLeaver", N0.Roads[0].get(), 0.2, {});
}

// Spawned3 is a name that Observe hands out, so it exists only once a third generated car has been
// noted.
std::vector<std::string> CrashScene::DefaultTaps() { return {"4.5:Spawned3", "6.0:Waiter"}; }

void CrashScene::Observe(std::FILE* out) {
    platform::Scene* scene = platform::Scene::Active();
    if (!scene) return;
    // Known cars are checked before new ones are added. The crash flag is copied each frame
    // because it can't be read once the car is gone: a car last seen intact counts as an exit,
    // while one last seen crashed does not.
    for (Seen& s : seen) {
        if (s.car) {
            s.crashed = s.car->IsCrashed;
            continue;
        }
        if (s.name.empty()) continue;
        // Crashed cars stay until the level goes; a car that is gone has left the map.
        if (!s.crashed) {
            ++exited;
            std::fprintf(out, "t=%.2f exit %s\n", static_cast<double>(platform::Time::time()), s.name.c_str());
        }
        // An empty name marks the entry as dealt with, so the same departure isn't counted again
        // in the next frame.
        s.name.clear();
    }
    for (CarWithAI* car : scene->FindObjectsOfType<CarWithAI>(true)) {
        const bool known = std::any_of(seen.begin(), seen.end(), [car](const Seen& s) { return s.car.get() == car; });
        if (known) continue;
        // Only generated cars are renamed and counted; the others keep the names they were built
        // with and are recorded without a line.
        if (car->IsGenerated) {
            car->node().name = "Spawned" + std::to_string(++spawned);
            const CarSlot* slot = car->CurrentSlot();
            std::fprintf(out, "t=%.2f spawn %s at %s, route of %zu turns\n",
                         static_cast<double>(platform::Time::time()), car->node().name.c_str(),
                         slot ? slot->node().name.c_str() : "?", car->direcitons.size());
        }
        seen.push_back({platform::Ref<CarWithAI>(car), car->node().name, car->IsCrashed});
    }
}

void CrashScene::PrintSummary(std::FILE* out) const {
    int crashed = 0;
    for (const Seen& s : seen)
        if (s.car && s.car->IsCrashed) ++crashed;
    // A thrown part is recognised as a direct child of the level node with a Rigidbody and no
    // CarWithAI. Wheels and doors still on a body sit deeper in the tree and are left out.
    int thrown = 0;
    if (level)
        for (const auto& child : level->node().children())
            if (child->GetComponent<platform::Rigidbody>() && !child->GetComponent<CarWithAI>()) ++thrown;
    const UIManager* flow = UIManager::Instance();
    // The level's count of cars outside the view starts at an arbitrary 10 and bounds
    // nothing, so the summary counts the cars still on the map instead.
    int onMap = 0;
    // For example, five placed and three spawned cars with two gone leave cars=6.
    for (const Seen& s : seen)
        if (s.car) ++onMap;
    std::fprintf(out, "crash level: crashes=%d target=%d won=%s wrecked=%d parts=%d spawned=%d exited=%d cars=%d moves=%d\n",
                 flow ? flow->CrashCount : 0, flow ? flow->crashTarget : 0, UIManager::IsLevelEnded ? "yes" : "no",
                 crashed, thrown, spawned, exited, onMap, flow ? flow->MoveCount : 0);
}

}  // namespace dev
