// Frames in which nothing is made or destroyed allocate nothing: the shipped game's
// levels played headless, untouched and with their replays, every such frame counted
// through the program's own operator new (AllocationCounter).
#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "dev/LevelRun.h"
#include "app/Options.h"
#include "dev/ReplayFile.h"
#include "dev/TapScript.h"
#include "game/shader/MaterialQuality.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace {

using testing_support::AllocationCounter;

struct SteadyCase {
    int level;  // index in the catalogue
    double seconds;
    const char* why;
    // Played with the level's replay up to its end, else untouched. The frames of the
    // taps themselves (a move spent) and those from the level's end on are events,
    // like spawns, and not counted.
    bool replayed = false;
};

// Busy levels of each environment, with lights, crosswalks and the train, left
// untouched long enough for spawners to fill them and for queues to form and clear.
const SteadyCase kCases[] = {
    {26, 60, "LEVEL 27: industrial, two lights and the train, the busiest when left alone"},
    {40, 45, "LEVEL 41: city, three lights and three crosswalks"},
    {47, 45, "LEVEL 48: suburb, three lights and three crosswalks"},
    {26, 40, "LEVEL 27 with its replay: crashes, wrecks and dents", true},
    {40, 40, "LEVEL 41 with its replay", true},
};

// The physics world's own steps (contact delivery, its ray cells, bodies switched on
// and off) still allocate and are being reworked on their own; they are counted apart
// until then (matched on mangled names).
const char* const kExcused[] = {"8platform12PhysicsWorld", "8platform8Collider", "8platform9Rigidbody",
                                "8platform11BoxCollider", "8platform7Physics", nullptr};

struct FrameCount {
    int steady = 0;
    int allocating = 0;
    std::uint64_t allocations = 0;
    double firstAt = -1;  // level time of the first allocating steady frame
    std::string stacks;   // where that frame's first allocations came from
};

FrameCount Play(const SteadyCase& c) {
    platform::Log::SetQuiet(true);
    dev::LevelRun run;
    dev::LevelRun::Setup setup;
    setup.scene = kGameScene;
    setup.level = c.level;
    std::string error;
    dev::TapScript taps;
    if (c.replayed) {
        char name[32];
        std::snprintf(name, sizeof name, "Level%02d.txt", c.level);
        dev::ReplayFile replay;
        EXPECT_TRUE(replay.Read(std::string(CRASHROADS_SOURCE_DIR) + "/content/replays/" + name, error)) << error;
        setup.seed = replay.seed;
        for (const auto& tap : replay.taps) taps.Add(tap);
    }
    EXPECT_TRUE(run.Load(setup, error)) << error;
    FrameCount count;
    std::uint64_t made = 0, gone = 0, allocated = 0;
    auto mark = [&] {
        made = platform::Object::CreatedCount();
        gone = platform::Object::DestroyedCount();
        AllocationCounter::ForgetStacks();
        allocated = AllocationCounter::Count();
        AllocationCounter::Watch(true);
    };
    int movesUsed = 0;
    auto observe = [&](double levelTime) {
        AllocationCounter::Watch(false);
        std::uint64_t n = AllocationCounter::Count() - allocated;
        const dev::LevelRun::Result now = run.Snapshot(levelTime);
        const bool tapped = now.movesUsed != movesUsed;
        movesUsed = now.movesUsed;
        const bool steady = platform::Object::CreatedCount() == made &&
                            platform::Object::DestroyedCount() == gone && !tapped && !now.ended;
        if (steady) ++count.steady;
        // Only kept stacks can be excused: past kKeptStacks every allocation counts.
        if (steady && n > 0) n -= AllocationCounter::KeptThrough(kExcused);
        if (steady && n > 0) {
            if (count.allocating == 0) {
                count.firstAt = levelTime;
                count.stacks = AllocationCounter::DescribeStacks(kExcused);
            }
            ++count.allocating;
            count.allocations += n;
        }
        mark();
        return true;
    };
    double levelTime = 0;
    run.Play(
        taps, c.seconds,
        [&](double start) {
            taps.timeOffset = start;
            mark();
        },
        [&](double now) {
            levelTime = now;
            return observe(now);
        });
    AllocationCounter::Watch(false);
    return count;
}

TEST(SteadyFrames, RealLevelsAllocateNothingBetweenSpawnsAndDestructions) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer the block pool hands every block back to the heap";
#endif
    for (const SteadyCase& c : kCases) {
        SCOPED_TRACE(c.why);
        const FrameCount count = Play(c);
        // Spawns and exits come every few seconds: most frames must be steady ones.
        EXPECT_GT(count.steady, c.replayed ? 200 : static_cast<int>(c.seconds * 60 / 2));
        EXPECT_EQ(count.allocating, 0) << count.allocations << " allocations in " << count.allocating << " of "
                                       << count.steady << " steady frames, the first at " << count.firstAt
                                       << " s:\n"
                                       << count.stacks;
    }
}

// Low quality looks over the drawn materials before every frame it draws.
TEST(SteadyFrames, LowQualityLooksOverTheDrawnMaterialsWithoutAllocating) {
    platform::Log::SetQuiet(true);
    dev::LevelRun run;
    dev::LevelRun::Setup setup;
    setup.scene = kGameScene;
    setup.level = kCases[1].level;
    std::string error;
    ASSERT_TRUE(run.Load(setup, error)) << error;
    MaterialQuality::Use(MaterialQuality::Level::Low);
    ASSERT_GT(MaterialQuality::lowCount(), 0u);
    const std::uint64_t before = AllocationCounter::Count();
    for (int frame = 0; frame < 10; ++frame) MaterialQuality::Prepare();
    EXPECT_EQ(AllocationCounter::Count(), before);
    MaterialQuality::Use(MaterialQuality::Level::High);
}

}  // namespace
