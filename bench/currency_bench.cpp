// Cost of the currency: every Amount read parses JSON from the save store, and a
// flow animation creates, tweens and destroys its icons.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/economy/CurrencyData.h"
#include "game/economy/SaveService.h"
#include "game/economy/UICurrencyAnimationController.h"
#include "platform/engine/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Statics.h"
#include "platform/services/Services.h"
#include "platform/services/SqliteKeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TempDataFolder.h"

namespace {

using Folder = testing_support::TempDataFolder;

// Times currency reads and additions against an SQLite store in a temporary folder, then a whole
// icon animation driven frame by frame through an engine. Each benchmark resets the process-wide
// statics before its setup and again at its end, so that one run's state doesn't carry into the
// next. The store has to be set before a CurrencyData is used.
void BM_CurrencyAmountReadFromSqlite(benchmark::State& state) {
    platform::Statics::ResetAll();
    Folder folder;
    platform::Services::SetStore(platform::SqliteKeyValueStore::Open(folder.path()));
    CurrencyData gold;
    gold.currencyKey = "Gold";
    gold.SetAmount(1234);
    for (auto _ : state) benchmark::DoNotOptimize(gold.Amount());
    // Runs while folder is still in scope, so the reset comes before the temporary folder object
    // is destroyed.
    platform::Statics::ResetAll();
}
BENCHMARK(BM_CurrencyAmountReadFromSqlite);

void BM_CurrencyAddFromSqlite(benchmark::State& state) {
    platform::Statics::ResetAll();
    Folder folder;
    platform::Services::SetStore(platform::SqliteKeyValueStore::Open(folder.path()));
    CurrencyData gold;
    gold.currencyKey = "Gold";
    // The amount grows by one each round and is never set beforehand.
    for (auto _ : state) gold.AddCurrency(1);
    platform::Statics::ResetAll();
}
BENCHMARK(BM_CurrencyAddFromSqlite);

/// One whole flow animation of `range(0)` icons at 60 frames a second, from its
/// start to the destruction of its icons.
void BM_FlowAnimationWhole(benchmark::State& state) {
    platform::Statics::ResetAll();
    // A fixed seed makes the random draws repeat from run to run.
    platform::Random::InitState(1);
    platform::Scene scene;
    platform::Engine engine(scene);
    platform::Node& canvas = scene.CreateNode("Canvas");
    platform::RectTransform::Of(canvas);
    canvas.AddComponent<platform::Canvas>();
    platform::Node& icons = canvas.AddChild("Icons");
    platform::Node& coin = canvas.AddChild("Coin");
    auto& controller = canvas.AddComponent<UICurrencyAnimationController>();
    controller.currencyParent = &icons;
    controller.currencyImage = &coin.AddComponent<platform::Image>();
    auto sprite = std::make_shared<platform::Sprite>();
    const int count = static_cast<int>(state.range(0));
    // Declared outside the loop so that the counter below can report the last round's frame count.
    int frames = 0;
    for (auto _ : state) {
        bool done = false;
        controller.FlowAnimation({540, 960}, {900, 1800}, sprite, count, 100, 0.5f, [&done] { done = true; });
        // The completion callback is the only way out of this loop. The extra frame after it isn't
        // counted in frames.
        for (frames = 0; !done; ++frames) engine.Frame(1.0f / 60.0f);
        engine.Frame(1.0f / 60.0f);  // the icons go at the end of this frame
    }
    // Counts icons, not animations: 10 rounds of 20 icons make 200 items.
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["frames"] = frames;
    platform::Statics::ResetAll();
}
BENCHMARK(BM_FlowAnimationWhole)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
