// Every shipped level's replay still reaches the result the level checker recorded.
#include <algorithm>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "support/GameProcess.h"

namespace {

TEST(ReplayFiles, EveryLevelReplayReachesItsRecordedResult) {
    const std::filesystem::path folder = std::filesystem::path(CRASHROADS_SOURCE_DIR) / "content" / "replays";
    std::vector<std::filesystem::path> files;
    // Iterating a folder that does not exist would throw, so a missing folder leaves the list
    // empty and ends in the skip below, just as an empty folder does.
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
    if (files.empty()) GTEST_SKIP() << "no replays in content/replays yet: run crashroads --headless --check";
    // The iterator gives files in no set order, and sorting makes each run go through them alike.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const auto run = testing_support::GameProcess::Run("--headless --replay '" + file.string() + "'");
        // Both the exit code and the printed verdict must agree. These checks do not stop the
        // loop, so one failing replay still lets the rest run.
        EXPECT_EQ(run.exitCode, 0) << run.text;
        EXPECT_NE(run.text.find("replay: as expected"), std::string::npos) << run.text;
    }
}

}  // namespace
