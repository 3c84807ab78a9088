// The whole engine frame with a scene of the size a level reaches: 1,000 nodes
// each with one component (empty Update) and 200 running tweens (local position,
// endless ping-pong). Each part is also measured alone, so that the cost per
// component update and per tween per frame can be read directly:
//   ns_per_component: time of a frame with the components only, per component;
//   ns_per_tween:     time of a frame with the tweens only, per tween;
//   (BM_EmptyFrame gives the fixed cost of a frame that both of those include).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"
#include "platform/tween/NodeTweens.h"
#include "platform/tween/Tweens.h"

using namespace platform;

namespace {

constexpr int kComponents = 1000;
constexpr int kTweens = 200;
constexpr float kFrame = 1.0f / 60.0f;

struct Idle : Component {
    void Update() override {}
};

struct World {
    std::unique_ptr<Scene> scene;
    std::unique_ptr<Engine> engine;

    World(int components, int tweens) {
        Statics::ResetAll();
        Random::InitState(1);
        scene = std::make_unique<Scene>();
        engine = std::make_unique<Engine>(*scene);
        const int nodes = components > tweens ? components : tweens;
        for (int i = 0; i < nodes; ++i) {
            Node& n = scene->CreateNode("n" + std::to_string(i));
            if (i < components) n.AddComponent<Idle>();
            if (i < tweens)
                NodeTweens::LocalMove(n, {static_cast<float>(i % 7), 1, 2}, 0.5f + 0.01f * static_cast<float>(i % 50))
                    .SetLoops(-1, LoopType::Yoyo)
                    .SetEase(Ease::InOutSine);
        }
        engine->Run(2, kFrame);  // past Start and every tween's first move
    }
    ~World() {
        engine.reset();
        scene.reset();
        Statics::ResetAll();
    }
};

void PerItem(benchmark::State& state, const char* name, int count) {
    state.counters[name] = benchmark::Counter(static_cast<double>(count),
                                              benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}

void BM_EmptyFrame(benchmark::State& state) {
    World w(0, 0);
    for (auto _ : state) w.engine->Frame(kFrame);
}
BENCHMARK(BM_EmptyFrame);

void BM_ComponentsOnly(benchmark::State& state) {
    World w(kComponents, 0);
    for (auto _ : state) w.engine->Frame(kFrame);
    PerItem(state, "ns_per_component", kComponents);
}
BENCHMARK(BM_ComponentsOnly);

void BM_TweensOnly(benchmark::State& state) {
    World w(0, kTweens);
    for (auto _ : state) w.engine->Frame(kFrame);
    PerItem(state, "ns_per_tween", kTweens);
    if (Tweens::ActiveCount() != static_cast<std::size_t>(kTweens)) state.SkipWithError("tweens ended");
}
BENCHMARK(BM_TweensOnly);

// The tween manager's own step, without the rest of the frame.
void BM_TweenUpdate(benchmark::State& state) {
    World w(0, kTweens);
    for (auto _ : state) {
        Time::BeginFrame(kFrame);
        Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime());
    }
    PerItem(state, "ns_per_tween", kTweens);
}
BENCHMARK(BM_TweenUpdate);

void BM_WholeFrame(benchmark::State& state) {
    World w(kComponents, kTweens);
    for (auto _ : state) w.engine->Frame(kFrame);
    PerItem(state, "ns_per_component_incl_tweens", kComponents);
    PerItem(state, "ns_per_tween_incl_components", kTweens);
    if (Tweens::ActiveCount() != static_cast<std::size_t>(kTweens)) state.SkipWithError("tweens ended");
}
BENCHMARK(BM_WholeFrame);

}  // namespace
