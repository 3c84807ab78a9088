// Loading and instantiating a level-sized template: 2,000 nodes with 4,000
// components, referring to each other the way slots, roads and cars do; and the
// shipped level files: parsing them alone, and reading the largest into a template.
#include <benchmark/benchmark.h>

#include <array>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentReader.h"
#include "platform/content/ContentWriter.h"
#include "platform/content/DefaultContentFolder.h"
#include "platform/content/JsonDocument.h"
#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Scene.h"
#include "game/GameTypes.h"

using namespace platform;

namespace {

// Builds a synthetic 2,000-node level in memory, writes it to JSON text once, reads that text back
// into a template, and times loading, instantiating and saving from those shared results.
// BenchSlot and BenchCar stand in for game components and reach the writer and reader through the
// global type registry, so registration has to come before either is used. The benchmarks on real
// levels skip this fixture and work from file texts held in memory, sorted largest first. Setup
// runs before the timed loops, and the scene cleanup between instantiations is kept off the clock.
enum class BenchDirection { FORWARD, RIGHT, LEFT };

// The fields cover different shapes of data: plain numbers, a fixed array of component references,
// a node reference and a list of integers.
class BenchSlot : public Component {
public:
    int IntersectionNo = -1;
    float CurveRadiusMultiplier = 1;
    std::array<Ref<BenchSlot>, 3> NextSlots;
    Ref<Node> splineParent;
    std::vector<int> spawnebleRoadIndicies;
};

class BenchCar : public Component {
public:
    float maxSpeed = 25;
    float acceleration = 20;
    glm::vec3 wheelAngleVector{0, 0, 0};
    std::vector<BenchDirection> direcitons;
    Ref<BenchSlot> defaultRoad;
    Ref<Node> rotateParent;
    std::string label;
};

// Fills the process-wide registry, so the benchmark types stay known for the rest of the run. A
// new member of BenchSlot or BenchCar needs its own Field entry here to be registered with the
// others.
void Register() {
    TypeRegistry& r = TypeRegistry::Global();
    r.Enum<BenchDirection>("BenchDirection", {{"FORWARD", BenchDirection::FORWARD},
                                              {"RIGHT", BenchDirection::RIGHT},
                                              {"LEFT", BenchDirection::LEFT}});
    r.Component<BenchSlot>("BenchSlot")
        .Field("IntersectionNo", &BenchSlot::IntersectionNo)
        .Field("CurveRadiusMultiplier", &BenchSlot::CurveRadiusMultiplier)
        .Field("NextSlots", &BenchSlot::NextSlots)
        .Field("splineParent", &BenchSlot::splineParent)
        .Field("spawnebleRoadIndicies", &BenchSlot::spawnebleRoadIndicies);
    r.Component<BenchCar>("BenchCar")
        .Field("maxSpeed", &BenchCar::maxSpeed)
        .Field("acceleration", &BenchCar::acceleration)
        .Field("wheelAngleVector", &BenchCar::wheelAngleVector)
        .Field("direcitons", &BenchCar::direcitons)
        .Field("defaultRoad", &BenchCar::defaultRoad)
        .Field("rotateParent", &BenchCar::rotateParent)
        .Field("label", &BenchCar::label);
}

// 20 groups of 99 nodes under one root (1 + 20 + 1,980 ... trimmed to 2,000),
// each node with a slot and a car whose references cross the tree.
std::unique_ptr<Node> BuildLevel() {
    auto root = std::make_unique<Node>("Level");
    std::vector<Node*> nodes{root.get()};
    std::vector<BenchSlot*> slots;
    while (nodes.size() < 2000) {
        // nodes.size() is the index the new node is about to get, so each parent takes ten
        // children: 1 to 10 go under node 0, 11 to 20 under node 1, and 1999 under node 199. The
        // parent's index is always lower, so it already exists.
        Node* parent = nodes[(nodes.size() - 1) / 10];
        Node& n = parent->AddChild("Node" + std::to_string(nodes.size()));
        n.setLocalPosition({float(nodes.size()), 0.5f, -2.25f});
        n.setLocalEulerAngles({0, float(nodes.size() % 360), 0});
        nodes.push_back(&n);
    }
    // All slots are made before any is linked, because the links below also point forward to slots
    // of later nodes. slots[i] belongs to nodes[i].
    for (Node* n : nodes) slots.push_back(&n->AddComponent<BenchSlot>());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        BenchSlot& s = *slots[i];
        s.IntersectionNo = int(i % 7) - 1;
        s.CurveRadiusMultiplier = 1.5f;
        // The modulo wraps the links round the list and keeps the index in range. Slot 0 links to
        // 1, 14 and 27; slot 300 starts at 2101 % 2000 = 101 and links to 101, 114 and 127.
        for (int d = 0; d < 3; ++d) s.NextSlots[d] = slots[(i * 7 + d * 13 + 1) % slots.size()];
        s.splineParent = nodes[i / 3];
        s.spawnebleRoadIndicies = {0, 2};
        BenchCar& c = nodes[i]->AddComponent<BenchCar>();
        c.maxSpeed = 30.5f;
        c.wheelAngleVector = {1, 2, 3};
        c.direcitons = {BenchDirection::RIGHT, BenchDirection::LEFT, BenchDirection::FORWARD};
        c.defaultRoad = slots[(i + 1) % slots.size()];
        c.rotateParent = nodes[i];
        c.label = "car";
    }
    return root;
}

// Member order matters little here, but the constructor's steps build on each other: types, then
// tree, then text, then template.
struct Fixture {
    Fixture() {
        Register();
        level = BuildLevel();
        std::string error;
        text = ContentWriter::WriteTree(*level, nullptr, TypeRegistry::Global(), error);
        templ = ContentReader::ReadTemplate(text, "bench.json");
        // To look at the file being measured: CONTENT_BENCH_FILE=level.json build/bench/content_bench
        if (const char* path = std::getenv("CONTENT_BENCH_FILE")) std::ofstream(path) << text;
    }
    std::unique_ptr<Node> level;
    std::string text;
    std::shared_ptr<Template> templ;
};

// The static is built on the first call and kept, so the types are registered once and every
// benchmark measures the same text, even when the library calls a benchmark function several times
// to settle its iteration count.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// Lets the scene go through a frame's bookkeeping, as the game would between
// levels; without it the scene's list of components awaiting Start keeps growing.
void EndFrame(Scene& scene, Node& copy) {
    scene.RunStart();
    scene.DestroyImmediate(&copy);
    scene.RunEndOfFrame();
}

// The template goes out of scope at the end of each round with the clock running, so letting it go
// is part of the figure, unlike in BM_LoadAndInstantiate.
void BM_LoadTemplate(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        auto templ = ContentReader::ReadTemplate(f.text, "bench.json");
        benchmark::DoNotOptimize(templ.get());
    }
    state.counters["bytes"] = double(f.text.size());
}
BENCHMARK(BM_LoadTemplate)->Unit(benchmark::kMillisecond);

void BM_Instantiate(benchmark::State& state) {
    Fixture& f = Shared();
    // One scene serves all rounds, so each copy has to be cleared away by EndFrame before the next
    // is made.
    Scene scene;
    for (auto _ : state) {
        Node& copy = scene.Instantiate(*f.templ->root());
        benchmark::DoNotOptimize(&copy);
        state.PauseTiming();
        EndFrame(scene, copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate)->Unit(benchmark::kMillisecond);

void BM_LoadAndInstantiate(benchmark::State& state) {
    Fixture& f = Shared();
    Scene scene;
    for (auto _ : state) {
        auto templ = ContentReader::ReadTemplate(f.text, "bench.json");
        Node& copy = scene.Instantiate(*templ->root());
        benchmark::DoNotOptimize(&copy);
        state.PauseTiming();
        EndFrame(scene, copy);
        // Released while the clock is stopped, and only after the copy made from it has been
        // destroyed.
        templ.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAndInstantiate)->Unit(benchmark::kMillisecond);

// Writes from the template read back from text, not from the tree that BuildLevel made.
void BM_Save(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        std::string error;
        auto text = ContentWriter::Write(*f.templ, TypeRegistry::Global(), error);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

/// The texts of the shipped levels (levels/Level*.json under the content the build made).
const std::vector<std::string>& ShippedLevels() {
    // The lambda runs once, on the first call, so disk reads stay out of the timed loops.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        // With an error code, a folder that can't be opened gives an empty range instead of an
        // exception, and the list comes back empty.
        std::error_code ec;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(DefaultContentFolder()) / "levels", ec)) {
            // Searching backwards from position 0 can match only at the start of the name, which
            // makes this a prefix test.
            if (entry.path().filename().string().rfind("Level", 0) != 0) continue;
            // Binary mode keeps line endings as they are, so the byte counts match the files.
            std::ifstream file(entry.path(), std::ios::binary);
            std::stringstream text;
            text << file.rdbuf();
            out.push_back(text.str());
        }
        // Largest first: BM_ReadLargestLevel takes front() and relies on this order.
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
        return out;
    }();
    return texts;
}

// The JSON parser alone over every shipped level: what a faster parser could save at most.
void BM_ParseShippedLevels(benchmark::State& state) {
    const auto& texts = ShippedLevels();
    std::int64_t bytes = 0;
    for (auto _ : state)
        for (const std::string& text : texts) {
            // A new document for each text, so its setup and teardown are timed with the parse.
            JsonDocument document;
            std::string error;
            if (!document.Parse(text, error)) state.SkipWithError(error.c_str());
            benchmark::DoNotOptimize(document.root());
            // Summed over all rounds, since SetBytesProcessed takes the total for the run and not
            // a figure per round.
            bytes += static_cast<std::int64_t>(text.size());
        }
    state.SetBytesProcessed(bytes);
    state.counters["files"] = static_cast<double>(texts.size());
}
BENCHMARK(BM_ParseShippedLevels)->Unit(benchmark::kMillisecond);

// The largest shipped level read into a template (parse, fields, references), as a level's
// opening reads it.
void BM_ReadLargestLevel(benchmark::State& state) {
    const auto& texts = ShippedLevels();
    // Must come before the loop, as front() on an empty vector is undefined.
    if (texts.empty()) return state.SkipWithError("no shipped levels: build the content first");
    RegisterGameTypes(TypeRegistry::Global());
    // The sounds and materials it names are read once, in the first round, and kept.
    AssetDatabase assets(DefaultContentFolder());
    for (auto _ : state) benchmark::DoNotOptimize(ContentReader::ReadTemplate(texts.front(), "level.json", &assets));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * texts.front().size()));
}
BENCHMARK(BM_ReadLargestLevel)->Unit(benchmark::kMillisecond);

}  // namespace
