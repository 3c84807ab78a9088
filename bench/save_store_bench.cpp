// Cost of the save store's operations: every SetString is a synced commit.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/services/SqliteKeyValueStore.h"
#include "support/TempDataFolder.h"

namespace {

using Folder = testing_support::TempDataFolder;

// Times rewriting one key, reading one of 100 keys and opening a filled store, each in its own
// temporary folder. Folder creation and seeding come before the state loop, so they stay out of
// the figures. The folder is declared before the store and therefore outlives it.
void BM_SaveStoreSet(benchmark::State& state) {
    Folder folder;
    auto store = platform::SqliteKeyValueStore::Open(folder.path());
    int i = 0;
    // The value changes every pass, so no write repeats the stored text.
    for (auto _ : state) benchmark::DoNotOptimize(store->SetString("Gold.Amount", std::to_string(i++)));
}
BENCHMARK(BM_SaveStoreSet);

void BM_SaveStoreGet(benchmark::State& state) {
    Folder folder;
    auto store = platform::SqliteKeyValueStore::Open(folder.path());
    for (int i = 0; i < 100; ++i) store->SetString("key." + std::to_string(i), std::to_string(i));
    for (auto _ : state) benchmark::DoNotOptimize(store->GetString("key.42"));
}
BENCHMARK(BM_SaveStoreGet);

void BM_SaveStoreOpen(benchmark::State& state) {
    Folder folder;
    {
        auto store = platform::SqliteKeyValueStore::Open(folder.path());
        for (int i = 0; i < 100; ++i) store->SetString("key." + std::to_string(i), std::to_string(i));
    }
    // The returned temporary dies within the statement, so its destruction is timed too.
    for (auto _ : state) benchmark::DoNotOptimize(platform::SqliteKeyValueStore::Open(folder.path()));
}
BENCHMARK(BM_SaveStoreOpen);

}  // namespace
