// Cost of the spline work a level does: hundreds of cars following their roads every
// frame, each also sampling a point ahead for steering, and projections at creation.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/core/Scene.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"

using namespace platform;

namespace {

// A bend of radius 18 between two straights, as a road across a junction.
SplinePath& MakeRoad(Scene& scene, int index) {
    SplinePath& road = scene.CreateNode("road").AddComponent<SplinePath>();
    road.node().setPosition({static_cast<float>(index % 20) * 60.0f, 0, static_cast<float>(index / 20) * 60.0f});
    road.type = SplineType::Bezier;
    const float k = SplinePath::ArcHandleLength(18, 90);
    road.SetPoints({SplinePoint({0, 0, 0}, {0, 0, 0}, {0, 0, 10}), SplinePoint({0, 0, 20}, {0, 0, 10}, {0, 0, 20 + k}),
                    SplinePoint({18, 0, 38}, {18 - k, 0, 38}, {28, 0, 38}),
                    SplinePoint({38, 0, 38}, {28, 0, 38}, {38, 0, 38})});
    return road;
}

void BM_EvaluateByPercent(benchmark::State& state) {
    Scene scene;
    SplinePath& road = MakeRoad(scene, 0);
    double p = 0;
    for (auto _ : state) {
        p += 0.0137;
        if (p > 1) p -= 1;
        benchmark::DoNotOptimize(road.Evaluate(p));
    }
}
BENCHMARK(BM_EvaluateByPercent);

void BM_ProjectWholeRoad(benchmark::State& state) {
    Scene scene;
    SplinePath& road = MakeRoad(scene, 0);
    float x = 0;
    for (auto _ : state) {
        x = x > 17 ? 0 : x + 0.7f;
        benchmark::DoNotOptimize(road.Project({x, 0, 30}));
    }
}
BENCHMARK(BM_ProjectWholeRoad);

void BM_RebuildRoad(benchmark::State& state) {
    Scene scene;
    SplinePath& road = MakeRoad(scene, 0);
    for (auto _ : state) {
        road.Rebuild();
        benchmark::DoNotOptimize(road.length());
    }
}
BENCHMARK(BM_RebuildRoad);

// One frame of N moving followers on N roads (the engine's whole frame loop).
void BM_FrameOfMovingFollowers(benchmark::State& state) {
    Scene scene;
    Engine engine(scene);
    std::vector<SplineFollower*> followers;
    for (int i = 0; i < state.range(0); ++i) {
        SplinePath& road = MakeRoad(scene, i);
        SplineFollower& f = scene.CreateNode("car").AddComponent<SplineFollower>();
        f.spline = &road;
        f.followSpeed = 20;
        f.onEndReached = [&f] { f.SetPercent(0); };
        followers.push_back(&f);
    }
    engine.Run(1);
    for (auto _ : state) engine.Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfMovingFollowers)->Arg(100)->Arg(500);

}  // namespace
