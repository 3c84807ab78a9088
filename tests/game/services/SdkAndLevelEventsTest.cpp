/*
 * Checks how SDKManager starts the SDKs and how level events get through RemoteEventService.
 * Creating a manager starts the SDKs at once, but the dependency answer arrives in a later step,
 * and events are written only after a positive answer. An in-memory SDK records the events and
 * lets a test choose the answer. The last test covers haptics with a counting service.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/services/HapticService.h"
#include "game/services/RemoteEventService.h"
#include "game/services/SDKManager.h"
#include "platform/services/CountingHaptics.h"
#include "platform/services/MemoryAnalyticsSdk.h"
#include "platform/services/SdkStartup.h"
#include "platform/services/Services.h"
#include "support/SceneFixture.h"

namespace {

class SdkAndLevelEventsTest : public testing_support::SceneFixture {
protected:
    // Installed before a test can create a manager. The sdk member is already built here, because
    // member initialisers run before the constructor body.
    SdkAndLevelEventsTest() { platform::Services::SetAnalytics(sdk); }

    SDKManager& AddManager(const char* name = "SDK") { return CreateNode(name).AddComponent<SDKManager>(); }

    std::shared_ptr<platform::MemoryAnalyticsSdk> sdk = std::make_shared<platform::MemoryAnalyticsSdk>();
};

TEST_F(SdkAndLevelEventsTest, LevelEventsAreDroppedBeforeTheDependencyAnswerAndWrittenAfterIt) {
    SDKManager& manager = AddManager();
    EXPECT_EQ(platform::SdkStartup::socialStarts(), 1);
    EXPECT_EQ(platform::SdkStartup::secondAnalyticsStarts(), 1);
    EXPECT_FALSE(manager.isAnalyticsInitialized);
    RemoteEventService::SendLevelStartEvent(0);
    Step();
    EXPECT_TRUE(manager.isAnalyticsInitialized);
    EXPECT_TRUE(sdk->events.empty()) << "the early event is lost, not queued";

    RemoteEventService::SendLevelStartEvent(0);
    RemoteEventService::SendLevelCompleteEvent(2);
    RemoteEventService::SendLevelFailEvent(4);
    RemoteEventService::SendLevelSkipEvent(11);
    // Both arrays follow the order of the four calls above. The index goes out as text and
    // unshifted: level 0 is sent as "0".
    const char* names[] = {"level_start", "level_complete", "level_fail", "level_skip"};
    const char* indices[] = {"0", "2", "4", "11"};
    ASSERT_EQ(sdk->events.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(sdk->events[i].name, names[i]);
        ASSERT_EQ(sdk->events[i].parameters.size(), 1u);
        EXPECT_EQ(sdk->events[i].parameters[0].name, "level_index");
        EXPECT_EQ(sdk->events[i].parameters[0].value, indices[i]);
    }
}

TEST_F(SdkAndLevelEventsTest, ANegativeAnswerLogsTheStatusAndKeepsAnalyticsOff) {
    // The answer is chosen before the manager exists and reaches it in Step().
    sdk->answer = platform::DependencyStatus::UnavailableMissing;
    SDKManager& manager = AddManager();
    Step();
    EXPECT_FALSE(manager.isAnalyticsInitialized);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("UnavailableMissing"), std::string::npos);
    RemoteEventService::SendLevelStartEvent(1);
    EXPECT_TRUE(sdk->events.empty());
}

TEST_F(SdkAndLevelEventsTest, WithoutAManagerEventsAreDroppedSilently) {
    // No manager exists in this test. The event is dropped with no error logged, while a negative
    // answer logs one.
    RemoteEventService::SendEvent("level_start", {{"level_index", "0"}});
    Step();
    EXPECT_TRUE(sdk->events.empty());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SdkAndLevelEventsTest, ADuplicateManagerStartsTheSdksAndIsGoneBeforeItsAnswerArrives) {
    SDKManager& first = AddManager("First");
    AddManager("Second");
    EXPECT_EQ(platform::SdkStartup::socialStarts(), 2);
    EXPECT_EQ(platform::SdkStartup::secondAnalyticsStarts(), 2);
    // A third is destroyed at once, so its answer finds it gone (the debug build's
    // address sanitiser catches a write into it).
    platform::DestroyImmediate(&AddManager("Third").node());
    // After these steps the second manager is gone and the first has its answer, though the start
    // counts above include both.
    Step(2);
    EXPECT_EQ(SDKManager::Instance(), &first);
    EXPECT_TRUE(first.isAnalyticsInitialized);
    EXPECT_EQ(scene->FindObjectsOfType<SDKManager>().size(), 1u);
}

TEST_F(SdkAndLevelEventsTest, HapticsPlayTheGivenPresetAndTheAndroidCallVibrates) {
    auto haptics = std::make_shared<platform::CountingHaptics>();
    platform::Services::SetHaptics(haptics);
    HapticService::GenerateHaptic(platform::HapticPreset::MediumImpact);
    HapticService::NecessaryAndroidCall();
    EXPECT_EQ(haptics->count(platform::HapticPreset::MediumImpact), 1);
    // The Android call vibrates without playing a preset, so the total stays at 1.
    EXPECT_EQ(haptics->total(), 1);
    EXPECT_EQ(haptics->vibrations, 1);
}

}  // namespace
