/*
 * Frames the camera for a level and keeps cars arriving while it runs. Start hands the orbit
 * camera its target, sets the main camera's field of view and launches the spawn routine. Each
 * attempt checks the car limit, takes the first spawner that offers a road, then creates a car,
 * places it and asks the level generator for its route. Awake makes the newest level the shared
 * instance.
 */
#include "game/levels/LevelContent.h"

#include <cmath>

#include "game/flow/OrbitalCamera.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelGenerator.h"
#include "game/road/CarSlot.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"

platform::StaticReset LevelContent::reset([] { instance.Reset(); });

void LevelContent::Awake() { instance.Reset(this); }

void LevelContent::Start() {
    if (OrbitalCamera* orbit = OrbitalCamera::Instance()) {
        orbit->Init(cameraTarget.get(), camZoom, camStartPos.get());
    } else {
        platform::Log::Error(node().name + ": no OrbitalCamera to frame the level", this);
    }
    if (platform::Camera* camera = platform::Camera::main())
        camera->fieldOfView = VerticalFieldOfView(camFov, camera->aspect());
    platform::StartRoutine(*this, TrySpawnLoop());
}

float LevelContent::VerticalFieldOfView(float horizontalFov, float aspect) {
    // The tangent of the half angle scales with the aspect, not the angle itself: 55 degrees at
    // aspect 0.5625 gives tan 27.5 = 0.521, divided 0.925, so about 85.6 degrees vertically.
    const double half = static_cast<double>(horizontalFov) * 3.14159265358979323846 / 180.0 * 0.5;
    return static_cast<float>(2.0 * std::atan(std::tan(half) / static_cast<double>(aspect)) * 180.0 /
                              3.14159265358979323846);
}

void LevelContent::OnCarExit() { outsideCarCount += 1; }

platform::Routine LevelContent::TrySpawnLoop() {
    for (;;) {
        // Waiting comes first, so no car spawns in the frame the level starts.
        co_await platform::WaitForSeconds(0.5);
        TrySpawnCars();
    }
}

namespace {

// Walks the tree without a list: the spawn loop asks every 0.5 s, and a frame allocates nothing.
int CountCarsOnRoad(const platform::Node& node) {
    // A switched-off node hides its whole subtree from the count, while a wreck's children are
    // still walked.
    if (!node.activeSelf()) return 0;
    int count = 0;
    if (const CarWithAI* car = node.GetComponent<CarWithAI>(); car && !car->IsCrashed) ++count;
    for (const auto& child : node.children()) count += CountCarsOnRoad(*child);
    return count;
}

}  // namespace

int LevelContent::CarsOnRoad() const { return CountCarsOnRoad(node()); }

void LevelContent::TrySpawnCars() {
    // With a limit of 10, nine cars let one more in and ten stop the attempt; a negative limit
    // skips the count altogether.
    if (maxCarsOnRoad >= 0 && CarsOnRoad() >= maxCarsOnRoad) return;
    for (const auto& ref : Spawners) {
        CarSlot* spawner = ref.get();
        if (!spawner) continue;
        platform::SplinePath* road = spawner->CanSpawnCar();
        if (!road) continue;
        SpawnCar(spawner, road);
        outsideCarCount -= 1;
        return;
    }
}

void LevelContent::SpawnCar(CarSlot* spawner, platform::SplinePath* raod) {
    (void)spawner;
    UIManager* flow = UIManager::Instance();
    if (!flow || !flow->CarPrefab) {
        platform::Log::Error(node().name + ": no car template to spawn from (UIManager.CarPrefab)", this);
        return;
    }
    CarWithAI* car = flow->CarPrefab.Instantiate(*scene(), CarParent.get());
    if (!car) return;
    car->SetupDefultRoad(raod);
    // The car takes its place on the road only at its start-up, after the next physics
    // step; until then it would stand at the template's pose and could touch other cars
    // there. Put it at the start of its road now.
    if (raod) {
        const platform::SplineSample at = raod->Evaluate(0);
        car->node().SetPositionAndRotation(at.position, at.rotation());
    }
    if (LevelGenerator* generator = LevelGenerator::Instance()) {
        // Passing true limits the first turn to neighbours on screen, and the call may replace the
        // road set above.
        generator->AddExitPathForCar(*car, true);
    } else {
        platform::Log::Error(node().name + ": no LevelGenerator to route a spawned car", this);
    }
    car->IsGenerated = true;
}
