// Power cuts under the save store: the game's store runs over a file system that keeps
// unsynced writes in memory and loses them when the power goes, at a random moment of
// play, start-up or quitting. After each cut the game opens its save again as it does
// at start-up; the save must open as it is, hold every value whose write had returned,
// and never go back. CRASHROADS_POWER_CUTS sets how many cuts (50 unless set; the
// stress run makes 1,000), CRASHROADS_POWER_CUT_SEED where they fall.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "game/economy/SaveService.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Services.h"
#include "support/PowerCutVfs.h"
#include "support/TempDataFolder.h"

using namespace platform;

namespace {

const std::string kLevel = "saveData.LastReachedLevel";
const std::string kGold = "Gold.Amount";
const std::string kSkin = "customizationSaveData.LastSelectedCustomizationID";
const std::string kSelected = "CustomizationButton.IsSelectedBefore.";

int FromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

/// What the save may hold for one key: the last value whose write returned, or the
/// value of the one write that was under way when the power went (it may have landed).
struct Expected {
    std::string acknowledged;
    std::optional<std::string> underWay;
};

class SavePowerCut : public ::testing::Test {
protected:
    SavePowerCut() { Statics::ResetAll(); }
    ~SavePowerCut() override { Statics::ResetAll(); }

    /// The game's start-up: its file backends over the data folder. False, with the
    /// reason in `why`, unless the save opened as it is and takes writes.
    bool StartGame(LogCapture& log, std::string& why) {
        Services::UseFileBackends(data.path());
        if (!log.Errors().empty()) why = log.Errors().front();
        else if (!Services::store().Saves()) why = "the save opened read-only";
        return why.empty();
    }

    /// One write through the save service; false once the power has gone.
    template <class T>
    bool Write(const std::string& key, const T& value, const std::string& text) {
        SaveService::Set<T>(key, value);
        if (SaveService::IsSaving()) {
            expected[key] = {text, std::nullopt};
            return true;
        }
        EXPECT_TRUE(vfs.IsCut()) << "a write of " << key << " failed with the power on";
        expected[key].underWay = text;
        return false;
    }

    /// What the game does between a start and a quit, in random steps, until the power goes.
    void Play(int steps) {
        for (int step = 0; step < steps; ++step) {
            const int level = SaveService::Get<int>(kLevel, 0), gold = SaveService::Get<int>(kGold, 0);
            switch (random() % 4) {
                case 0:
                case 1:  // a win: the next level unlocks, then the gold is collected
                    if (!Write<int>(kLevel, level + 1, std::to_string(level + 1))) return;
                    if (!Write<int>(kGold, gold + 100, std::to_string(gold + 100))) return;
                    break;
                case 2:  // a skip: paid first, then the next level
                    if (!Write<int>(kGold, gold - 50, std::to_string(gold - 50))) return;
                    if (!Write<int>(kLevel, level + 1, std::to_string(level + 1))) return;
                    break;
                default: {  // a skin chosen
                    const std::string id = std::to_string(random() % 8);
                    if (!Write<std::string>(kSkin, id, "\"" + id + "\"")) return;
                    if (!Write<bool>(kSelected + id, true, "true")) return;
                }
            }
            if (random() % 8 == 0) {
                // The player quits and starts again: closing checkpoints the journal.
                Statics::ResetAll();
                LogCapture log;
                std::string why;
                if (!StartGame(log, why)) {
                    EXPECT_TRUE(vfs.IsCut()) << "the save did not open with the power on: " << why;
                    return;
                }
            }
        }
    }

    LogCapture quiet;  // the failing writes of a machine going dark are logged, as they should be
    testing_support::TempDataFolder data;
    testing_support::PowerCutVfs vfs;
    std::mt19937 random{static_cast<unsigned>(FromEnvironment("CRASHROADS_POWER_CUT_SEED", 20240611))};
    std::map<std::string, Expected> expected;
};

TEST_F(SavePowerCut, NoAcknowledgedValueIsLostAndProgressNeverGoesBack) {
    const int cuts = FromEnvironment("CRASHROADS_POWER_CUTS", 50);
    int previousLevel = 0, levelsSaved = 0, midway = 0;
    for (int cut = 0; cut <= cuts; ++cut) {
        SCOPED_TRACE("after power cut " + std::to_string(cut));
        LogCapture log;
        std::string why;
        ASSERT_TRUE(StartGame(log, why)) << why;
        for (auto& [key, value] : expected) {
            const std::string stored = Services::store().GetString(key, "");
            ASSERT_TRUE(stored == value.acknowledged || (value.underWay && stored == *value.underWay))
                << key << " holds '" << stored << "', acknowledged '" << value.acknowledged << "'"
                << (value.underWay ? ", under way '" + *value.underWay + "'" : std::string());
            value = {stored, std::nullopt};
        }
        const int level = SaveService::Get<int>(kLevel, 0);
        ASSERT_GE(level, previousLevel) << "progress went back";
        levelsSaved += level - previousLevel;
        previousLevel = level;
        if (cut == cuts) break;

        // A write costs a few operations (journal pages, its sync), so the cut lands in
        // the middle of play, start-up or quitting about as often as past its end.
        const int steps = 1 + static_cast<int>(random() % 30);
        const bool freshInstall = random() % 16 == 0;
        if (freshInstall) {
            // Now and then the game is installed afresh, so the cut can fall while the save is made.
            Statics::ResetAll();
            for (const auto& entry : std::filesystem::directory_iterator(data.path()))
                std::filesystem::remove_all(entry);
            expected.clear();
            previousLevel = 0;
        }
        vfs.CutAt(1 + static_cast<int>(random() % (steps * 8)));
        LogCapture startLog;
        if (!freshInstall || StartGame(startLog, why)) Play(steps);
        else EXPECT_TRUE(vfs.IsCut()) << "a fresh save did not open with the power on: " << why;
        if (vfs.IsCut()) ++midway;
        vfs.Cut();
        // The machine is off: nothing of the game's memory survives.
        Statics::ResetAll();
        vfs.Restore(random, random() % 2 == 0);
    }
    EXPECT_GT(levelsSaved, cuts / 2) << "the plays saved too little for the cuts to test much";
    std::printf("power cuts: %d (%d in the middle of a start, a write or a quit), %lld syncs, %d levels saved\n",
                static_cast<int>(vfs.cuts()), midway, static_cast<long long>(vfs.syncs()), levelsSaved);
}

}  // namespace
