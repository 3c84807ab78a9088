// Frame cost of untouched cars driving and looking ahead, on a grid of square road
// loops (four plain slots each, joined by round turns), with 200 and with 2,000 cars.
//
// - Cars: the whole frame with every car running its driving step (road changes,
//   wheels, two look-ahead rays, speed, animations) and its follower, plus the
//   physics step over the cars' trigger boxes.
// - Floor: the same scene with the driving step switched off: the followers move the
//   cars at the same speeds and a probe on each car casts the same two rays from the
//   same ray node in the same update pass (a pass over all cars of its own would pay
//   for walking 2,000 cars' memory twice); the physics step is the same. The cars'
//   road change is kept (a handful of comparisons per car) so that they go on round
//   their loops.
// - Least work: the standalone model of LeastCarWork.h on the same loops: what a car
//   costs with nothing of the engine around it.
// Reported per car and per frame. Goals: cars at most 1.5 times the floor and at most
// 3 times the least work; the 2,000-car figure per car at most 1.2 times the 200-car
// figure. The program ends with the last two ratios, for each layout.
//
// The queued layout (second argument 1) is closer to a real level: loops in pairs, the
// second of each pair shifted by half a side so that their roads cross twice, with 28
// cars a loop (about 8 units apart, inside the braking distance): every car's rays
// meet the car ahead, and cars cross each other's paths, so trigger boxes touch.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dev/RoadScene.h"
#include "game/GameTypes.h"
#include "game/economy/CustomizationManager.h"
#include "game/road/CarSlot.h"
#include "game/road/RoadBuilder.h"
#include "game/road/SlotMapGenerator.h"
#include "game/vehicles/CarSkin.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Component.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Statics.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/spline/SplineFollower.h"

#include "LeastCarWork.h"

namespace {

constexpr int CarLayer = dev::RoadScene::vehicleLayer;
constexpr float Side = 60;      // a loop's side
constexpr float Pitch = 90;     // loops' spacing on the grid
constexpr int CarsPerLoop = 10; // 24 units apart on a loop of about 230
constexpr int CarsPerQueuedLoop = 28;
constexpr float QueuedPitch = 150;  // a pair of crossing loops per grid cell
constexpr float Frame = 1.0f / 60.0f;

std::unique_ptr<platform::Node> MakeBody(const char* name) {
    auto body = std::make_unique<platform::Node>(name);
    auto& skin = body->AddComponent<CarSkin>();
    platform::Node& selector = body->AddChild("Selector");
    skin.SelectorParent.Reset(&selector);
    for (const char* arrow : {"Forward", "Right", "Left"}) skin.directions.emplace_back(&selector.AddChild(arrow));
    skin.meshRotateParent.Reset(&body->AddChild("Mesh"));
    platform::Node& ray = body->AddChild("Ray");
    ray.setLocalPosition({0, 0.75f, 2.05f});
    skin.rayTransforms.emplace_back(&ray);
    for (int i = 0; i < 4; ++i) skin.wheels.emplace_back(&body->AddChild("Wheel"));
    return body;
}

/// The grid of loops with its cars, in a scene of its own.
struct Grid {
    std::unique_ptr<platform::Scene> scene;
    std::unique_ptr<platform::Engine> engine;
    std::vector<CarWithAI*> cars;

    Grid(int carCount, bool queued) {
        platform::Statics::ResetAll();
        platform::Log::SetQuiet(true);
        platform::Random::InitState(7);
        RegisterGameTypes(platform::TypeRegistry::Global());
        scene = std::make_unique<platform::Scene>();
        engine = std::make_unique<platform::Engine>(*scene);

        auto level = std::make_unique<platform::Node>("Level");
        auto& map = level->AddComponent<SlotMapGenerator>();
        auto& catalogue = level->AddComponent<CustomizationManager>();
        catalogue.carSkins.emplace_back(std::make_shared<platform::Template>(MakeBody("Car Body")));
        catalogue.TruckSkin = platform::TemplateRef<CarSkin>(std::make_shared<platform::Template>(MakeBody("Truck")));
        platform::Node& slots = level->AddChild("Slots");
        map.slotParent.Reset(&slots);
        const int perLoop = queued ? CarsPerQueuedLoop : CarsPerLoop;
        const int loops = (carCount + perLoop - 1) / perLoop;
        const int columns = 10;
        std::vector<std::array<CarSlot*, 4>> rings;
        for (int i = 0; i < loops; ++i) {
            float x0 = static_cast<float>(i % columns) * Pitch, z0 = static_cast<float>(i / columns) * Pitch;
            if (queued) {
                const int pair = i / 2;
                const float shift = i % 2 ? Side / 2 : 0;
                x0 = static_cast<float>(pair % columns) * QueuedPitch + shift;
                z0 = static_cast<float>(pair / columns) * QueuedPitch + shift;
            }
            const float corners[4][3] = {{x0, z0, 0}, {x0, z0 + Side, 90}, {x0 + Side, z0 + Side, 180}, {x0 + Side, z0, 270}};
            std::array<CarSlot*, 4> ring{};
            for (int k = 0; k < 4; ++k) {
                platform::Node& node = slots.AddChild("Slot");
                node.setPosition({corners[k][0], 0, corners[k][1]});
                node.setEulerAngles({0, corners[k][2], 0});
                auto& slot = node.AddComponent<CarSlot>();
                slot.IsInScreen = true;
                slot.splineParent.Reset(&node.AddChild("Roads"));
                ring[static_cast<std::size_t>(k)] = &slot;
            }
            for (int k = 0; k < 4; ++k) {
                ring[static_cast<std::size_t>(k)]->Forward.Reset(ring[static_cast<std::size_t>((k + 1) % 4)]);
                RoadBuilder::BuildRoads(*ring[static_cast<std::size_t>(k)]);
            }
            rings.push_back(ring);
        }
        platform::Node& carParent = level->AddChild("Cars");
        platform::Node& levelNode = scene->Attach(std::move(level));
        (void)levelNode;

        for (int c = 0; c < carCount; ++c) {
            const auto& ring = rings[static_cast<std::size_t>(c / perLoop)];
            const int onLoop = c % perLoop;
            // The cars of a loop over its four sides: a few per side, spread along each road.
            CarSlot* slot = ring[static_cast<std::size_t>(onLoop % 4)];
            platform::SplinePath* road = slot->Roads[0].get();
            const int perSide = (perLoop + 3) / 4;
            const double percent = queued ? (onLoop / 4 + 0.5) / perSide : 0.15 + 0.3 * (onLoop / 4);
            auto node = dev::RoadScene::MakeCarNode("Car");
            auto& car = *node->GetComponent<CarWithAI>();
            car.splineFollower.Reset(&node->AddComponent<platform::SplineFollower>());
            car.defaultRoad.Reset(road);
            const platform::SplineSample at = road->Evaluate(percent);
            node->SetPositionAndRotation(at.position, at.rotation());
            platform::Node& rotate = node->AddChild("Rotate");
            car.rotateParent.Reset(&rotate);
            car.currentCarSkin.Reset(rotate.AddChild(MakeBody("Placeholder")).GetComponent<CarSkin>());
            cars.push_back(scene->Attach(std::move(node), &carParent).GetComponent<CarWithAI>());
        }
        // Up to cruising speed, queues settled.
        engine->Run(180, Frame);
    }
    ~Grid() {
        engine.reset();
        scene.reset();
        platform::Statics::ResetAll();
        platform::Log::SetQuiet(false);
    }
};

void BM_CarsDriving(benchmark::State& state) {
    Grid grid(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) grid.engine->Frame(Frame);
    state.counters["per_car"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(grid.cars.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    int moving = 0;
    for (const CarWithAI* car : grid.cars) moving += car->CurrentSpeed() > 0 ? 1 : 0;
    state.counters["moving"] = moving;
    state.counters["touching_pairs"] =
        static_cast<double>(grid.scene->GetSystem<platform::PhysicsWorld>().touchingTriggerPairCount());
}

/// The floor's stand-in for the driving step, run in the same update pass: the road
/// change and the same two rays from the same ray node.
class FloorProbe : public platform::Component {
public:
    CarWithAI* car = nullptr;
    platform::Node* ray = nullptr;
    long hits = 0;
    void Update() override {
        // Keeps the car going round its loop as the driving step would.
        car->ChangeRoadIfExist();
        platform::RaycastHit hit;
        for (float length : {car->stopDistance, car->breakDistance})
            hits += platform::Physics::Raycast(ray->position(), ray->forward(), length, 1u << CarLayer, hit) ? 1 : 0;
    }
};

void BM_Floor(benchmark::State& state) {
    Grid grid(static_cast<int>(state.range(0)), state.range(1) != 0);
    // The driving step off; the followers keep each car's speed.
    std::vector<FloorProbe*> probes;
    for (CarWithAI* car : grid.cars) {
        car->setEnabled(false);
        auto& probe = car->node().AddComponent<FloorProbe>();
        probe.car = car;
        probe.ray = car->currentCarSkin->rayTransforms[0].get();
        probes.push_back(&probe);
    }
    grid.engine->Frame(Frame);  // the probes start
    for (auto _ : state) grid.engine->Frame(Frame);
    long hits = 0;
    for (const FloorProbe* probe : probes) hits += probe->hits;
    benchmark::DoNotOptimize(hits);
    state.counters["per_car"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(grid.cars.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/// The least work per car (LeastCarWork.h): the same loops and car counts with none of
/// the engine, the figure the cars' per-car cost is held against.
void BM_LeastWork(benchmark::State& state) {
    least_work::World world(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) world.Step(Frame);
    benchmark::DoNotOptimize(world.hits());
    state.counters["per_car"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(world.carCount()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["touching_pairs"] = static_cast<double>(world.touching());
}

}  // namespace

BENCHMARK(BM_CarsDriving)->ArgNames({"cars", "queued"})->Args({200, 0})->Args({2000, 0})->Args({200, 1})->Args({2000, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor)->ArgNames({"cars", "queued"})->Args({200, 0})->Args({2000, 0})->Args({200, 1})->Args({2000, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LeastWork)
    ->ArgNames({"cars", "queued"})
    ->Args({50, 0})
    ->Args({200, 0})
    ->Args({2000, 0})
    ->Args({200, 1})
    ->Args({2000, 1})
    ->Unit(benchmark::kMicrosecond);

namespace {

// Prints the usual table, then the figures the goals are set on: the cars' cost per car
// over the least work at 200 cars, and per car at 2,000 cars over at 200, each layout.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // One figure per benchmark: the median where repetitions ran, else the run.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && run.run_type != Run::RT_Iteration) continue;
            const auto counter = run.counters.find("per_car");
            if (counter == run.counters.end()) continue;
            const Key key{run.run_name.function_name, run.run_name.args};
            if (median || !perCar.contains(key)) perCar[key] = counter->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* queued : {"0", "1"}) {
            const auto at = [&](const char* bench, const char* cars) {
                char args[48];
                std::snprintf(args, sizeof args, "cars:%s/queued:%s", cars, queued);
                const auto found = perCar.find(Key{bench, args});
                return found == perCar.end() ? 0.0 : found->second;
            };
            const double cars200 = at("BM_CarsDriving", "200"), cars2000 = at("BM_CarsDriving", "2000");
            const double least200 = at("BM_LeastWork", "200");
            if (cars200 > 0 && least200 > 0)
                std::printf("queued %s: cars %.0f ns per car at 200, least work %.0f ns: %.1fx (goal at most 3x)\n",
                            queued, cars200 * 1e9, least200 * 1e9, cars200 / least200);
            if (cars200 > 0 && cars2000 > 0)
                std::printf("queued %s: per car at 2,000 cars %.0f ns over at 200: %.2fx (goal at most 1.2x)\n",
                            queued, cars2000 * 1e9, cars2000 / cars200);
        }
    }

private:
    using Key = std::pair<std::string, std::string>;  // benchmark, arguments
    std::map<Key, double> perCar;                     // seconds per car
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
