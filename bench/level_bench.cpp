// Frame cost of the shipped game's busiest levels, headless, as a player meets them:
//
// - Untouched: the level opened through the menu (shown for half a second first, as a
//   player looks at it before the tap) and left alone for 300 s of game time; spawners
//   keep bringing cars in, so this is the level at its fullest.
// - Replay: the same with the level's recorded replay (content/replays), its taps
//   played from the level's start, then left alone up to 300 s (the win screen, and
//   what it reads ahead for the next level, included).
// - Open and Reopen: a level's opening, from the menu in a fresh game and again over
//   itself after 20 s of play (the replay button): the tap's frame, which creates the
//   level, and the level's first two frames.
// - Spawn: the cost of bringing one car in, measured in the busiest level as the
//   two frames a spawn spreads over (the spawn, then the car's start with its body)
//   against two plain frames, alternately. It also reports the allocations it costs
//   (calls of operator new, which this program counts), as the spawn's two frames
//   less two plain ones.
//
// The content is the build's (LEVEL_BENCH_CONTENT names another folder).
//
// Each frame is timed on its own, in processor time of the main thread (the machine
// may be shared; on an idle one it is the frame's wall time); reported: mean, 99th
// percentile and worst frame in milliseconds, cars alive (mean over the run and at its
// end) and the mean frame per car alive in microseconds.
// LEVEL_BENCH_SLOWEST=N also prints each run's N slowest frames and when they fell.
//
// The busiest levels are found by playing every level untouched for 60 s and taking
// the three with the most cars alive then (a count, so the pick does not depend on
// the machine's speed). LEVEL_BENCH_LEVELS=26,30 (indices from 0) skips that survey.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "dev/LevelRun.h"
#include "app/Options.h"
#include "dev/ReplayFile.h"
#include "dev/TapScript.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/road/CarSlot.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/content/DefaultContentFolder.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"

namespace {
std::uint64_t allocations = 0;  // calls of operator new; the benchmark runs on one thread
}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    ++allocations;
    void* memory = nullptr;
    const std::size_t align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    if (posix_memalign(&memory, align, size ? size : 1) == 0) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }

namespace {

/// The main thread's processor time.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec));
    }
};

constexpr double UntouchedSeconds = 300;
constexpr double SurveySeconds = 60;
constexpr int BusiestCount = 3;

std::string ContentFolder() {
    if (const char* given = std::getenv("LEVEL_BENCH_CONTENT")) return given;
    return platform::DefaultContentFolder();
}

int CarsAlive(platform::Scene& scene) { return static_cast<int>(scene.FindObjectsOfType<CarWithAI>().size()); }

bool Open(dev::LevelRun& run, int level, std::string& error) {
    dev::LevelRun::Setup setup;
    setup.content = ContentFolder();
    setup.scene = kGameScene;
    setup.level = level;
    return run.Load(setup, error);
}

/// The worst of the menu's frames: the one that builds it, and the others, where what
/// it reads ahead is done.
struct MenuFrames {
    double buildMs = 0;
    double laterWorstMs = 0;
};

/// The loaded game's menu shown for half a second with its play button on `level`, as
/// a player sees it before the tap: what the menu reads ahead for it is done then.
void ShowMenu(dev::LevelRun& run, int level, MenuFrames& menu) {
    UIManager::SetLastReachedLevel(level);
    for (int frame = 0; frame < 30; ++frame) {
        const Clock::time_point m0 = Clock::now();
        run.Frame();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - m0).count();
        double& worst = frame == 0 ? menu.buildMs : menu.laterWorstMs;
        worst = std::max(worst, ms);
    }
}

int LevelCount() {
    dev::LevelRun run;
    std::string error;
    return Open(run, 0, error) ? run.LevelCount() : 0;
}

/// What one run of a level measured, frame by frame.
struct FrameRecord {
    std::vector<double> frameMs;
    std::vector<double> frameTime;  // game time at each frame's end
    double carSum = 0;
    int carsAtEnd = 0;

    void Report(benchmark::State& state) const {
        if (frameMs.empty()) return;
        std::vector<double> sorted = frameMs;
        std::sort(sorted.begin(), sorted.end());
        double total = 0;
        for (double ms : sorted) total += ms;
        const double n = static_cast<double>(sorted.size());
        const double mean = total / n;
        const double carsMean = carSum / n;
        state.counters["frames"] = n;
        state.counters["mean_ms"] = mean;
        state.counters["p99_ms"] = sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(0.99 * n))];
        state.counters["worst_ms"] = sorted.back();
        state.counters["cars_mean"] = carsMean;
        state.counters["cars_end"] = carsAtEnd;
        state.counters["us_per_car"] = carsMean > 0 ? mean * 1000.0 / carsMean : 0;
        if (const char* slowest = std::getenv("LEVEL_BENCH_SLOWEST")) PrintSlowest(std::atoi(slowest));
    }

    /// The slowest frames with when they fell, to tell a spawn or a crash from noise.
    void PrintSlowest(int count) const {
        std::vector<std::size_t> order(frameMs.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        const auto shown = std::min(order.size(), static_cast<std::size_t>(std::max(count, 0)));
        std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown), order.end(),
                          [&](std::size_t a, std::size_t b) { return frameMs[a] > frameMs[b]; });
        for (std::size_t i = 0; i < shown; ++i)
            std::fprintf(stderr, "  frame %zu at %.3f s: %.3f ms\n", order[i], frameTime[order[i]], frameMs[order[i]]);
    }
};

/// Plays `level` for `seconds` of game time with the given taps (none: untouched),
/// timing every frame. Frames after the level's end (a replay's win) go on to the limit.
bool PlayTimed(int level, const std::vector<dev::TapScript::Tap>& taps, double seconds, FrameRecord& record,
               std::string& error) {
    dev::LevelRun run;
    if (!Open(run, level, error)) return false;
    MenuFrames menu;
    ShowMenu(run, level, menu);
    dev::TapScript script;
    for (const auto& tap : taps) script.Add(tap);
    record.frameMs.reserve(static_cast<std::size_t>(seconds / run.frameTime()) + 8);
    record.frameTime.reserve(record.frameMs.capacity());
    Clock::time_point last = Clock::now();
    double levelTime = 0;
    auto observe = [&](double now) {
        const Clock::time_point end = Clock::now();
        record.frameMs.push_back(std::chrono::duration<double, std::milli>(end - last).count());
        record.frameTime.push_back(now);
        record.carSum += CarsAlive(run.scene());
        levelTime = now;
        last = Clock::now();
        return true;
    };
    run.Play(
        script, seconds,
        [&](double start) {
            script.timeOffset = start;
            last = Clock::now();
        },
        observe);
    // The level ended first (a replay's win): the scene goes on behind the end screen.
    const double step = run.frameTime();
    while (levelTime + 0.5 * step < seconds) {
        last = Clock::now();
        run.Frame();
        observe(levelTime + step);
    }
    record.carsAtEnd = CarsAlive(run.scene());
    return true;
}

void BM_Untouched(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    FrameRecord record;
    for (auto _ : state) {
        record = {};
        std::string error;
        if (!PlayTimed(level, {}, UntouchedSeconds, record, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    record.Report(state);
    state.SetLabel("LEVEL " + std::to_string(level + 1));
}

void BM_Replay(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    char name[32];
    std::snprintf(name, sizeof name, "/replays/Level%02d.txt", level);
    dev::ReplayFile replay;
    std::string error;
    if (!replay.Read(CRASHROADS_SOURCE_DIR "/content" + std::string(name), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    FrameRecord record;
    for (auto _ : state) {
        record = {};
        if (!PlayTimed(level, replay.taps, UntouchedSeconds, record, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    record.Report(state);
    state.SetLabel("LEVEL " + std::to_string(level + 1) + ", " + std::to_string(replay.taps.size()) + " taps");
}

void BM_Spawn(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    dev::LevelRun run;
    std::string error;
    if (!Open(run, level, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    dev::TapScript none;
    // Well into the level, so the spawn meets a full scene.
    run.Play(none, 20, nullptr, [](double) { return true; });
    LevelContent* content = LevelContent::Instance();
    CarSlot* spawner = nullptr;
    if (content)
        for (const auto& ref : content->Spawners)
            if (ref && !ref->spawnebleRoadIndicies.empty()) spawner = ref.get();
    if (!spawner) {
        state.SkipWithError("the level has no spawner");
        return;
    }
    platform::SplinePath* road = spawner->GetRoad(static_cast<Direction>(spawner->spawnebleRoadIndicies.front()));
    double spawnMs = 0, plainMs = 0;
    std::uint64_t spawnAllocations = 0, plainAllocations = 0;
    long rounds = 0;
    for (auto _ : state) {
        const std::uint64_t a0 = allocations;
        Clock::time_point t0 = Clock::now();
        run.Frame();
        run.Frame();
        Clock::time_point t1 = Clock::now();
        const std::uint64_t a1 = allocations;
        content->SpawnCar(spawner, road);
        run.Frame();
        run.Frame();
        Clock::time_point t2 = Clock::now();
        const std::uint64_t a2 = allocations;
        plainAllocations += a1 - a0;
        spawnAllocations += a2 - a1;
        plainMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        spawnMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        ++rounds;
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
        // Out again at once, so the scene stays as full as it was.
        state.PauseTiming();
        std::vector<CarWithAI*> cars = run.scene().FindObjectsOfType<CarWithAI>();
        if (!cars.empty()) platform::DestroyImmediate(&cars.back()->node());
        state.ResumeTiming();
    }
    state.counters["spawn_ms"] = rounds ? (spawnMs - plainMs) / static_cast<double>(rounds) : 0;
    state.counters["plain_two_frames_ms"] = rounds ? plainMs / static_cast<double>(rounds) : 0;
    state.counters["allocs_per_spawn"] =
        rounds ? (static_cast<double>(spawnAllocations) - static_cast<double>(plainAllocations)) / static_cast<double>(rounds)
               : 0;
    state.SetLabel("LEVEL " + std::to_string(level + 1));
}

/// What a level's opening costs: the tap's frame (the creation) and the level's first
/// frame, over the rounds.
struct OpeningRecord {
    double createMs = 0, firstFrameMs = 0, secondFrameMs = 0, worstMs = 0;
    MenuFrames menu;
    long rounds = 0;

    /// Times the tap's frame (`tap`, then nothing else) and the two frames after it
    /// (the second gives back the memory of a level the tap replaced).
    template <class Tap>
    void Time(benchmark::State& state, dev::LevelRun& run, Tap tap) {
        const Clock::time_point t0 = Clock::now();
        tap();
        const Clock::time_point t1 = Clock::now();
        run.Frame();
        const Clock::time_point t2 = Clock::now();
        run.Frame();
        const Clock::time_point t3 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t3 - t0).count());
        const double create = std::chrono::duration<double, std::milli>(t1 - t0).count();
        const double first = std::chrono::duration<double, std::milli>(t2 - t1).count();
        const double second = std::chrono::duration<double, std::milli>(t3 - t2).count();
        createMs += create;
        firstFrameMs += first;
        secondFrameMs += second;
        worstMs = std::max({worstMs, create, first, second});
        ++rounds;
    }
    void Report(benchmark::State& state, int level) const {
        const double n = rounds ? static_cast<double>(rounds) : 1;
        state.counters["create_ms"] = createMs / n;
        state.counters["first_frame_ms"] = firstFrameMs / n;
        state.counters["second_frame_ms"] = secondFrameMs / n;
        state.counters["worst_ms"] = worstMs;
        state.counters["menu_build_ms"] = menu.buildMs;
        state.counters["read_ahead_worst_ms"] = menu.laterWorstMs;
        state.SetLabel("LEVEL " + std::to_string(level + 1));
    }
};

/// Rounds of a level's opening, each in a fresh game shown its menu first: `before`
/// plays up to the tap, `tap` is the tap's frame, timed with the two frames after it.
template <class Before, class Tap>
void TimeOpenings(benchmark::State& state, Before before, Tap tap) {
    const int level = static_cast<int>(state.range(0));
    OpeningRecord record;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<dev::LevelRun>();
        std::string error;
        if (!Open(*run, level, error) || !run->flow()) {
            state.SkipWithError(error.c_str());
            return;
        }
        ShowMenu(*run, level, record.menu);
        before(*run, level);
        state.ResumeTiming();
        record.Time(state, *run, [&] { tap(*run, level); });
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    record.Report(state, level);
}

/// A level's opening as a player meets it: the menu shows for half a second, then its
/// button creates the level (roads, cars and scenery built; its file read then unless
/// read ahead), then the first frame starts everything in it. Each round opens the
/// level in a fresh game, as on a level's first play.
void BM_Open(benchmark::State& state) {
    TimeOpenings(
        state, [](dev::LevelRun&, int) {}, [](dev::LevelRun& run, int level) { run.flow()->OnPlay(level); });
}

/// The same level opened again over itself, as the replay button does it after 20 s of
/// play (the level started from the menu): the old level destroyed and the new one
/// created in the tap's frame, then its first frame.
void BM_Reopen(benchmark::State& state) {
    TimeOpenings(
        state,
        [](dev::LevelRun& run, int level) {
            run.flow()->OnPlay(level);
            for (int frame = 0; frame < 20 * 60; ++frame) run.Frame();
        },
        [](dev::LevelRun& run, int) { run.flow()->Replay(); });
}

std::vector<int> BusiestLevels() {
    std::vector<int> chosen;
    if (const char* given = std::getenv("LEVEL_BENCH_LEVELS")) {
        std::stringstream list(given);
        std::string item;
        while (std::getline(list, item, ','))
            if (!item.empty()) chosen.push_back(std::atoi(item.c_str()));
        return chosen;
    }
    std::vector<std::pair<int, int>> carsByLevel;  // (cars after the survey, level)
    const int count = LevelCount();
    for (int level = 0; level < count; ++level) {
        FrameRecord record;
        std::string error;
        if (!PlayTimed(level, {}, SurveySeconds, record, error)) continue;
        carsByLevel.emplace_back(record.carsAtEnd, level);
    }
    std::stable_sort(carsByLevel.begin(), carsByLevel.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::fprintf(stderr, "level_bench: busiest after %.0f s untouched:", SurveySeconds);
    for (std::size_t i = 0; i < carsByLevel.size() && i < BusiestCount; ++i) {
        chosen.push_back(carsByLevel[i].second);
        std::fprintf(stderr, " LEVEL %d (%d cars)", carsByLevel[i].second + 1, carsByLevel[i].first);
    }
    std::fprintf(stderr, "\n");
    return chosen;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    platform::Log::SetQuiet(true);
    const std::vector<int> levels = BusiestLevels();
    for (int level : levels) {
        benchmark::RegisterBenchmark("Untouched", BM_Untouched)->Arg(level)->Iterations(1)->Unit(benchmark::kSecond);
        benchmark::RegisterBenchmark("Replay", BM_Replay)->Arg(level)->Iterations(1)->Unit(benchmark::kSecond);
    }
    if (!levels.empty()) {
        benchmark::RegisterBenchmark("Open", BM_Open)
            ->Arg(levels.front())
            ->Iterations(30)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Reopen", BM_Reopen)
            ->Arg(levels.front())
            ->Iterations(10)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Spawn", BM_Spawn)
            ->Arg(levels.front())
            ->Iterations(200)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
