// The SHARE DATA switch: off empties the analytics queue and keeps it empty, from the
// start of every later run too.
#include <gtest/gtest.h>

#include <memory>

#include "game/flow/SettingsPanel.h"
#include "platform/services/AnalyticsQueue.h"
#include "platform/services/QueuedAnalyticsSdk.h"
#include "platform/services/Services.h"
#include "support/SceneFixture.h"
#include "support/TempDataFolder.h"

namespace {

class ShareDataTest : public testing_support::SceneFixture {
protected:
    testing_support::TempDataFolder data;

    std::shared_ptr<platform::QueuedAnalyticsSdk> ReadySdk() {
        auto sdk = std::make_shared<platform::QueuedAnalyticsSdk>(data.path(), "", nullptr);
        platform::Services::SetAnalytics(sdk);
        sdk->CheckAndFixDependencies({});
        Step();
        return sdk;
    }
};

TEST_F(ShareDataTest, OffEmptiesTheQueueRecordsNothingAndStaysOffInTheNextRun) {
    auto sdk = ReadySdk();
    EXPECT_TRUE(SettingsPanel::ShareDataOn()) << "on when the player has not chosen";
    sdk->LogEvent("level_start", {{"level_index", "0"}});
    ASSERT_EQ(sdk->queue()->size(), 1u);

    SettingsPanel::SetShareData(false);
    EXPECT_EQ(sdk->queue()->size(), 0u);
    sdk->LogEvent("level_fail", {{"level_index", "0"}});
    EXPECT_EQ(sdk->queue()->size(), 0u);

    // A later run on the same store: the stored switch applies before any event.
    auto next = std::make_shared<platform::QueuedAnalyticsSdk>(data.path(), "", nullptr);
    platform::Services::SetAnalytics(next);
    SettingsPanel::ApplyStored();
    EXPECT_FALSE(next->sharingOn());

    SettingsPanel::SetShareData(true);
    EXPECT_TRUE(next->sharingOn());
}

}  // namespace
