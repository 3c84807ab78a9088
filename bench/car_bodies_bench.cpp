// Costs of the car bodies: building a style's shell with its dent shapes (once per
// style while any body of it lives), and copying a body template into the scene,
// which every spawned car does.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/GameTypes.h"
#include "game/vehicles/CarBodyGeometry.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/DefaultContentFolder.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Statics.h"

namespace {

void BM_BuildShellWithDents(benchmark::State& state) {
    const auto style = static_cast<CarBodyGeometry::Style>(state.range(0));
    for (auto _ : state) {
        platform::Statics::ResetAll();  // empties the mesh cache
        std::shared_ptr<platform::Mesh> mesh = CarBodyGeometry::Body(style);
        benchmark::DoNotOptimize(mesh->vertices.data());
    }
    state.SetLabel(CarBodyGeometry::StyleName(style));
}
BENCHMARK(BM_BuildShellWithDents)->DenseRange(0, CarBodyGeometry::styleCount - 1)->Unit(benchmark::kMicrosecond);

void BM_InstantiateBody(benchmark::State& state) {
    platform::Statics::ResetAll();
    RegisterGameTypes(platform::TypeRegistry::Global());
    platform::AssetDatabase assets(platform::DefaultContentFolder());
    platform::Scene scene;
    // One body alive keeps the shared meshes, as on a board with traffic.
    platform::Node* keeper = assets.Instantiate("bodies/Sedan.json", scene);
    for (auto _ : state) {
        platform::Node* copy = assets.Instantiate("bodies/Sedan.json", scene);
        benchmark::DoNotOptimize(copy);
        scene.DestroyImmediate(copy);
    }
    benchmark::DoNotOptimize(keeper);
}
BENCHMARK(BM_InstantiateBody)->Unit(benchmark::kMicrosecond);

}  // namespace
