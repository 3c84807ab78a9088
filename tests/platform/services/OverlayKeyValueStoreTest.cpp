// The overlay store: reads the player's save, keeps its own writes and deletes to itself.
#include <memory>

#include <gtest/gtest.h>

#include "platform/services/MemoryKeyValueStore.h"
#include "platform/services/OverlayKeyValueStore.h"

namespace {

TEST(OverlayKeyValueStore, ReadsThroughAndNeverWritesTheStoreBelow) {
    auto below = std::make_shared<platform::MemoryKeyValueStore>();
    below->SetString("skin", "red");
    below->SetString("gold", "250");
    platform::OverlayKeyValueStore overlay(below);

    EXPECT_EQ(overlay.GetString("skin"), "red");
    EXPECT_TRUE(overlay.HasKey("gold"));
    EXPECT_TRUE(overlay.SetString("gold", "350"));
    EXPECT_TRUE(overlay.SetString("level", "4"));
    EXPECT_TRUE(overlay.DeleteKey("skin"));
    EXPECT_FALSE(overlay.DeleteKey("skin"));
    EXPECT_FALSE(overlay.DeleteKey("never"));

    EXPECT_EQ(overlay.GetString("gold"), "350");
    EXPECT_EQ(overlay.GetString("level"), "4");
    EXPECT_FALSE(overlay.HasKey("skin"));
    EXPECT_EQ(overlay.GetString("skin", "none"), "none");
    // The player's save is as it was.
    EXPECT_EQ(below->GetString("gold"), "250");
    EXPECT_EQ(below->GetString("skin"), "red");
    EXPECT_FALSE(below->HasKey("level"));
}

}  // namespace
