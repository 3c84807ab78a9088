// A screenshot that cannot show what was asked for writes no picture and fails.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/GameProcess.h"
#include "support/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameProcess;

// The game runs as a separate process on a copy of the fixtures, so the test judges it by exit
// code, printed text and the file on disk.
TEST(ScreenshotRefusals, ALevelThatDoesNotBuildOrAMissingSceneWritesNoPicture) {
    testing_support::TempDataFolder folder;
    for (const char* part : {"render", "levels"})
        fs::copy(fs::path(CRASHROADS_SOURCE_DIR) / "tests/fixtures" / part, folder.path() / part,
                 fs::copy_options::recursive);
    // Opening the stream empties the copied level, and the temporary closes it at the end of the
    // statement, so the damaged text is on disk before the game starts.
    std::ofstream(folder.path() / "render/Level1.json") << "{ damaged";
    const std::string content = "--content '" + folder.path().string() + "' ";
    const fs::path picture = folder.path() / "shot.png";
    struct Case {
        std::string arguments, says;
    };
    // The first case has a sound scene but a damaged level, the second a scene that isn't there.
    for (const Case& c : {Case{"--scene render/Game.json --level 0", "--level 0 did not start"},
                          Case{"--scene render/NoSuchGame.json", "no render/NoSuchGame.json under"}}) {
        SCOPED_TRACE(c.arguments);
        const auto run = GameProcess::Run("--screenshot '" + picture.string() + "' " + content + c.arguments);
        EXPECT_EQ(run.exitCode, 1) << run.text;
        EXPECT_NE(run.text.find(c.says), std::string::npos) << run.text;
        EXPECT_FALSE(fs::exists(picture));
    }
    // The same game with its level whole draws it.
    fs::copy_file(fs::path(CRASHROADS_SOURCE_DIR) / "tests/fixtures/render/Level1.json", folder.path() / "render/Level1.json",
                  fs::copy_options::overwrite_existing);
    // This run comes last because its picture stays at the path the refusals share, where their
    // check for no file would find it.
    const auto run = GameProcess::Run("--screenshot '" + picture.string() + "' " + content + "--scene render/Game.json --level 0");
    EXPECT_EQ(run.exitCode, 0) << run.text;
    EXPECT_TRUE(fs::exists(picture));
}

}  // namespace
