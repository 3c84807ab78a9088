/*
 * Checks the analytics services and the queue that brings work to the main thread. An SDK is first
 * asked about its dependencies; the answer arrives in a later frame, and only a positive one lets
 * events through. The file version writes each event as one line of JSON, which the tests read
 * back and parse. The queue accepts tasks from any thread and runs them when a frame is stepped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/FileAnalyticsSdk.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/MemoryAnalyticsSdk.h"
#include "platform/services/SdkStartup.h"
#include "support/SceneFixture.h"
#include "support/TempDataFolder.h"

using namespace platform;

namespace {

class AnalyticsTest : public testing_support::SceneFixture {
protected:
    testing_support::TempDataFolder data;

    // Gives an empty list when the file does not exist. A line that is not whole JSON makes parse
    // throw and so fails the test, which shows that line breaks within values do not split an
    // event.
    std::vector<nlohmann::json> Lines(const FileAnalyticsSdk& sdk) {
        std::vector<nlohmann::json> out;
        std::ifstream in(sdk.file());
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

// Parameter values are text, even for numbers, and come back from the file as JSON strings.
const std::vector<EventParameter> level0 = {{"level_index", "0"}};

TEST_F(AnalyticsTest, EventsBeforeAPositiveAnswerAreDroppedAndLaterOnesWrittenOneLineEach) {
    FileAnalyticsSdk sdk(data.path() / "data");
    std::vector<DependencyStatus> answers;
    sdk.CheckAndFixDependencies([&](DependencyStatus s) { answers.push_back(s); });
    sdk.LogEvent("level_start", level0);
    EXPECT_TRUE(answers.empty()) << "the answer never comes inside the call";
    EXPECT_FALSE(sdk.ready());
    Step();
    ASSERT_EQ(answers, std::vector<DependencyStatus>{DependencyStatus::Available});
    EXPECT_TRUE(sdk.ready());
    EXPECT_FALSE(std::filesystem::exists(sdk.file())) << "the early event is not sent later either";

    sdk.LogEvent("level_complete", {{"level_index", "2"}});
    // The byte 0xff can't occur in UTF-8; it is read back as EF BF BD, the replacement character.
    // The space after it is needed, as the escape would otherwise take in the "e" of "end" as
    // another hex digit.
    sdk.LogEvent("level_start", {{"level_index", "3"}, {"note", "say \"hi\"\nback\\slash \xff end"}});
    auto lines = Lines(sdk);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "level_complete");
    EXPECT_EQ(lines[0]["parameters"], nlohmann::json::parse(R"([{"name":"level_index","value":"2"}])"));
    EXPECT_EQ(lines[1]["parameters"][1]["value"], "say \"hi\"\nback\\slash \xef\xbf\xbd end")
        << "quotes, line breaks and backslashes escaped, a broken byte replaced";
    // One frame has been stepped, so the event's time is 1/60 s.
    EXPECT_NEAR(lines[1]["time"].get<double>(), 1.0 / 60.0, 1e-6);
}

TEST_F(AnalyticsTest, ANegativeAnswerKeepsAnalyticsOffForTheRun) {
    FileAnalyticsSdk sdk(data.path());
    sdk.answer = DependencyStatus::UnavailableMissing;
    // Starts with the opposite value, so the check below passes only if the callback really ran.
    DependencyStatus got = DependencyStatus::Available;
    sdk.CheckAndFixDependencies([&](DependencyStatus s) { got = s; });
    Step(3);
    EXPECT_EQ(got, DependencyStatus::UnavailableMissing);
    EXPECT_STREQ(DependencyStatusName(got), "UnavailableMissing");
    sdk.LogEvent("level_fail", level0);
    EXPECT_FALSE(sdk.ready());
    EXPECT_FALSE(std::filesystem::exists(sdk.file()));
}

TEST_F(AnalyticsTest, AnAnswerForADestroyedSdkIsDropped) {
    bool called = false;
    {
        MemoryAnalyticsSdk sdk;
        // The SDK goes out of scope before the frame that would deliver its answer.
        sdk.CheckAndFixDependencies([&](DependencyStatus) { called = true; });
    }
    Step();
    EXPECT_FALSE(called);
}

TEST_F(AnalyticsTest, TheQueueRunsTasksInOrderAtTheStartOfTheNextFrameFromAnyThread) {
    std::vector<std::string> ran;
    std::thread worker([&] { MainThreadQueue::Post([&] { ran.push_back("from worker"); }); });
    // Joining before the next Post fixes the order of the two tasks. The list needs no lock, since
    // tasks only add to it during Step on this thread.
    worker.join();
    MainThreadQueue::Post([&] {
        ran.push_back("second");
        // Posted while draining: waits for the next frame.
        MainThreadQueue::Post([&] { ran.push_back("next frame"); });
    });
    EXPECT_TRUE(ran.empty());
    Step();
    // If tasks posted while draining ran in the same frame, a task that posts itself again would
    // never let the frame end.
    EXPECT_EQ(ran, (std::vector<std::string>{"from worker", "second"}));
    Step();
    EXPECT_EQ(ran.back(), "next frame");
    EXPECT_EQ(MainThreadQueue::PendingCount(), 0u);
}

TEST_F(AnalyticsTest, TheOtherSdksLogOneLineEachOnStartUp) {
    SdkStartup::InitializeSocial();
    SdkStartup::InitializeSecondAnalytics();
    ASSERT_EQ(log.Messages().size(), 2u);
    EXPECT_TRUE(log.Contains("Social SDK initialized"));
    EXPECT_TRUE(log.Contains("Second analytics SDK initialized"));
    EXPECT_TRUE(log.Errors().empty());
    // One start of each SDK adds up to 2.
    EXPECT_EQ(SdkStartup::socialStarts() + SdkStartup::secondAnalyticsStarts(), 2);
}

}  // namespace
