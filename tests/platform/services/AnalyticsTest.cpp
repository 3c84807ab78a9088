/*
 * Follows an analytics event from the SDK's dependency check, whose answer arrives on a later
 * frame, to a stamped entry in a queue file in the data folder. Events are taken only after a
 * positive answer and while sharing is on, and an install's numbers go on over runs. The tests
 * look at the state in memory, the captured log and the files left in the folder. The last ones
 * cover the main-thread task queue and the start-up of the other SDKs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/AnalyticsEvent.h"
#include "platform/services/AnalyticsQueue.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/MemoryAnalyticsSdk.h"
#include "platform/services/QueuedAnalyticsSdk.h"
#include "platform/services/SdkStartup.h"
#include "support/SceneFixture.h"
#include "support/TempDataFolder.h"

using namespace platform;

namespace {

class AnalyticsTest : public testing_support::SceneFixture {
protected:
    // gtest builds a new fixture for each test, so a queue file found here comes from the test
    // itself.
    testing_support::TempDataFolder data;

    /// The queued events, oldest first, as their JSON.
    static std::vector<nlohmann::json> Queued(QueuedAnalyticsSdk& sdk) {
        std::vector<nlohmann::json> out;
        // No queue counts as an empty one. Oldest does not remove what it returns, so a test may
        // read twice.
        if (AnalyticsQueue* queue = sdk.queue())
            for (const auto& entry : queue->Oldest(1000)) out.push_back(nlohmann::json::parse(entry.body));
        return out;
    }
};

// For tests that need some acceptable event and do not look at its parameters.
const std::vector<EventParameter> level0 = {{"level_index", "0"}};

TEST_F(AnalyticsTest, EventsBeforeAPositiveAnswerAreDroppedAndLaterOnesQueuedStamped) {
    QueuedAnalyticsSdk sdk(data.path() / "data", "", nullptr);
    std::vector<DependencyStatus> answers;
    sdk.CheckAndFixDependencies([&](DependencyStatus s) { answers.push_back(s); });
    sdk.LogEvent("level_start", level0);
    EXPECT_TRUE(answers.empty()) << "the answer never comes inside the call";
    EXPECT_FALSE(sdk.ready());
    Step();
    ASSERT_EQ(answers, std::vector<DependencyStatus>{DependencyStatus::Available});
    EXPECT_TRUE(sdk.ready());
    // Being ready does not create the file by itself; it appears only once an event is accepted.
    EXPECT_FALSE(std::filesystem::exists(data.path() / "data" / AnalyticsQueue::fileName))
        << "the early event is not sent later either";

    sdk.LogEvent("level_complete", {{"level_index", "2"}});
    // The note holds the byte 0xff, which is not valid UTF-8. The event is dropped before it takes
    // a number, so the good ones around it get 1 and 2.
    sdk.LogEvent("level_start", {{"level_index", "3"}, {"note", "say \"hi\"\n\xff end"}});
    sdk.LogEvent("level_start", {{"level_index", "3"}});
    EXPECT_TRUE(log.Contains("Analytics: event 'level_start' not sent (bad param)"))
        << "an event the collector would refuse is dropped alone, not with its batch";
    const auto events = Queued(sdk);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "level_complete");
    EXPECT_EQ(events[0]["params"], nlohmann::json::parse(R"({"level_index":"2"})"));
    EXPECT_EQ(events[0]["seq"], 1);
    EXPECT_EQ(events[1]["seq"], 2);
    EXPECT_EQ(events[0]["install"].get<std::string>().size(), 32u);
    EXPECT_EQ(events[0]["install"], events[1]["install"]);
    EXPECT_EQ(events[0]["session"], sdk.session());
    EXPECT_NE(events[0]["session"], events[0]["install"]);
    EXPECT_EQ(events[0]["build"], CRASHROADS_VERSION);
    // A time in seconds would be about a thousand times too small to pass.
    EXPECT_GT(events[0]["time"].get<std::int64_t>(), 1600000000000) << "Unix time in milliseconds";
    EXPECT_EQ(events[1]["params"], nlohmann::json::parse(R"({"level_index":"3"})"));
    std::string error;
    AnalyticsEvent parsed;
    EXPECT_TRUE(AnalyticsEvent::FromJson(events[0], parsed, error)) << error << ": the collector takes what is sent";
}

TEST_F(AnalyticsTest, ANegativeAnswerKeepsAnalyticsOffForTheRun) {
    QueuedAnalyticsSdk sdk(data.path(), "", nullptr);
    sdk.answer = DependencyStatus::UnavailableMissing;
    // Starts as the opposite of the expected answer, so a callback that never ran would fail the
    // test.
    DependencyStatus got = DependencyStatus::Available;
    sdk.CheckAndFixDependencies([&](DependencyStatus s) { got = s; });
    Step(3);
    EXPECT_EQ(got, DependencyStatus::UnavailableMissing);
    EXPECT_STREQ(DependencyStatusName(got), "UnavailableMissing");
    sdk.LogEvent("level_fail", level0);
    EXPECT_FALSE(sdk.ready());
    EXPECT_FALSE(std::filesystem::exists(data.path() / AnalyticsQueue::fileName));
}

TEST_F(AnalyticsTest, TheQueueKeepsItsEventsAndNumbersOverRunsAndDropsTheOldestPastItsBound) {
    std::string install;
    {
        // The block closes this queue, so the one opened after it has to read everything from the
        // file.
        auto queue = AnalyticsQueue::Open(data.path(), 3);
        ASSERT_TRUE(queue);
        install = queue->install();
        // Numbers 1 to 5 go into room for 3: 1 and 2 are dropped, 3 to 5 stay. Push hands the
        // number to the callback, which builds the body, so a body can carry its own number.
        for (int i = 0; i < 5; ++i) queue->Push([](std::int64_t seq) { return std::to_string(seq); });
        EXPECT_EQ(queue->size(), 3u);
        EXPECT_EQ(queue->dropped(), 2);
    }
    auto queue = AnalyticsQueue::Open(data.path(), 3);
    ASSERT_TRUE(queue);
    EXPECT_EQ(queue->install(), install) << "the install id is kept";
    EXPECT_EQ(queue->dropped(), 2);
    // Comes from the numbers given out, 1 to 5, not from the 3 entries still kept.
    EXPECT_EQ(queue->nextSeq(), 6) << "numbers never repeat for an install";
    const auto oldest = queue->Oldest(10);
    ASSERT_EQ(oldest.size(), 3u);
    EXPECT_EQ(oldest.front().seq, 3);
    EXPECT_EQ(oldest.back().body, "5");
    // Takes out 3 and 4, the given number included, and leaves 5. Plain removal does not count as
    // dropping; the refused one below does, making 2 + 1 = 3.
    queue->RemoveThrough(4);
    EXPECT_EQ(queue->size(), 1u);
    queue->RemoveThrough(5, /*refused=*/true);
    EXPECT_EQ(queue->dropped(), 3);
}

TEST_F(AnalyticsTest, SharingOffEmptiesTheQueueAndRecordsNothingUntilOn) {
    QueuedAnalyticsSdk sdk(data.path(), "", nullptr);
    sdk.CheckAndFixDependencies({});
    Step();
    sdk.LogEvent("level_start", level0);
    sdk.SetSharing(false);
    // Takes no number while sharing is off: the first event had 1, so the next one recorded gets
    // 2.
    sdk.LogEvent("level_fail", level0);
    EXPECT_TRUE(Queued(sdk).empty());
    sdk.SetSharing(true);
    sdk.LogEvent("level_start", level0);
    ASSERT_EQ(Queued(sdk).size(), 1u);
    EXPECT_EQ(Queued(sdk)[0]["seq"], 2) << "the install's numbers go on";
}

TEST_F(AnalyticsTest, ADamagedQueueIsKeptAsideAndAFreshOneMade) {
    // The temporary stream closes at the end of this statement, so the junk is on disk before Open
    // looks at it.
    std::ofstream(data.path() / AnalyticsQueue::fileName) << std::string(4096, 'x');
    auto queue = AnalyticsQueue::Open(data.path());
    ASSERT_TRUE(queue);
    EXPECT_TRUE(queue->Push([](std::int64_t) { return std::string("{}"); }));
    int aside = 0;
    // rfind from position 0 matches only a prefix, and each match adds 1.
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
        aside += entry.path().filename().string().rfind("analytics.db.corrupt-", 0) == 0;
    EXPECT_EQ(aside, 1);
    EXPECT_FALSE(log.Errors().empty());
}

TEST_F(AnalyticsTest, AQueueInPlaceOfALinkIsRefused) {
    // The link's target does not exist. SQLite would create it if the link were followed, so its
    // absence afterwards shows that it was not.
    std::filesystem::create_symlink(data.path() / "elsewhere.db", data.path() / AnalyticsQueue::fileName);
    EXPECT_FALSE(AnalyticsQueue::Open(data.path()));
    EXPECT_FALSE(std::filesystem::exists(data.path() / "elsewhere.db"));
}

TEST_F(AnalyticsTest, AnAnswerForADestroyedSdkIsDropped) {
    bool called = false;
    {
        MemoryAnalyticsSdk sdk;
        // The SDK is destroyed while its answer is still pending; the later Step must not deliver
        // it.
        sdk.CheckAndFixDependencies([&](DependencyStatus) { called = true; });
    }
    Step();
    EXPECT_FALSE(called);
}

TEST_F(AnalyticsTest, TheQueueRunsTasksInOrderAtTheStartOfTheNextFrameFromAnyThread) {
    std::vector<std::string> ran;
    std::thread worker([&] { MainThreadQueue::Post([&] { ran.push_back("from worker"); }); });
    // Joining before the next Post fixes the order: the worker's task is first in the queue.
    worker.join();
    MainThreadQueue::Post([&] {
        ran.push_back("second");
        // Posted while draining: waits for the next frame.
        MainThreadQueue::Post([&] { ran.push_back("next frame"); });
    });
    // Post only stores a task, even when called on the main thread.
    EXPECT_TRUE(ran.empty());
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"from worker", "second"}));
    Step();
    EXPECT_EQ(ran.back(), "next frame");
    EXPECT_EQ(MainThreadQueue::PendingCount(), 0u);
}

TEST_F(AnalyticsTest, TheOtherSdksLogOneLineEachOnStartUp) {
    SdkStartup::InitializeSocial();
    SdkStartup::InitializeSecondAnalytics();
    // Counting the messages as well rules out a further line from either call.
    ASSERT_EQ(log.Messages().size(), 2u);
    EXPECT_TRUE(log.Contains("Social SDK initialized"));
    EXPECT_TRUE(log.Contains("Second analytics SDK initialized"));
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(SdkStartup::socialStarts() + SdkStartup::secondAnalyticsStarts(), 2);
}

}  // namespace
