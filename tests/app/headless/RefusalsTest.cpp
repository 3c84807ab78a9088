// What the executable refuses: each refusal is a non-zero exit and a short line or two
// that name what was wrong, shown printable whatever bytes came in.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/GameProcess.h"
#include "support/TempDataFolder.h"

namespace {

using testing_support::GameProcess;

// Counts newline characters, not pieces of text, so a last line without its newline would not
// count. The expected one or two lines below hold only if each line is ended.
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Allows the newline and the bytes 0x20 to 0x7e. Tabs, carriage returns, escape bytes and bytes
// from 0x80 up all fail.
bool Printable(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u == '\n' || (u >= 0x20 && u < 0x7f);
    });
}

TEST(Refusals, NothingToPlayIsAFailureNamingTheFolder) {
    testing_support::TempDataFolder folder;
    const std::string empty = folder.path().string();
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the program is started on it.
    std::ofstream(folder.path() / "file.txt") << "not a folder";
    struct Case {
        std::string content, says;
    };
    // Three ways to have nothing to play, each with its own message: a folder without the scene, a
    // path that is absent, and a path to a plain file.
    for (const Case& c : {Case{empty, "holds no scenes/Game.json"}, Case{empty + "/missing", "does not exist"},
                          Case{empty + "/file.txt", "is not a folder"}}) {
        SCOPED_TRACE(c.content);
        const auto run = GameProcess::Run("--headless --frames 5 --content '" + c.content + "'");
        EXPECT_EQ(run.exitCode, 1) << run.text;
        EXPECT_NE(run.text.find(c.says), std::string::npos) << run.text;
        EXPECT_EQ(run.text.find("nodes="), std::string::npos) << "no run to summarise: " << run.text;
    }
}

// The run must last past 1.2 s, or the second tap, which shows that the first failure did not stop
// the run, would never come.
TEST(Refusals, ATapOnACarTheSceneDoesNotHaveFailsTheRun) {
    const auto run = GameProcess::Run("--headless --roads --frames 90 --tap 1:NoSuchCar --tap 1.2:Lead");
    EXPECT_EQ(run.exitCode, 1) << run.text;
    EXPECT_NE(run.text.find("tap at 1.00 s: no car named 'NoSuchCar' in the scene"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("tap on Lead"), std::string::npos) << "the run goes on: " << run.text;
}

TEST(Refusals, BadInputIsOneLineAndAHintShownPrintableAndCutShort) {
    testing_support::TempDataFolder folder;
    const std::filesystem::path taps = folder.path() / "taps.txt";
    std::string bytes;
    // 73 is odd, so any 256 steps in a row give each byte value once. A newline would end the
    // tap's line early, so it becomes 'x': at i = 7, 522 % 256 is 10.
    for (int i = 0; i < 3000; ++i) bytes += static_cast<char>((i * 73 + 11) % 256 == '\n' ? 'x' : (i * 73 + 11) % 256);
    std::ofstream(taps, std::ios::binary) << "1:" << bytes << "\n";
    struct Case {
        std::string arguments, says;
    };
    // The expected text holds a backslash, x, 0 and 1 as four characters where the argument holds
    // one control byte. In the seed case, 500 sevens and the x make 501 bytes.
    for (const Case& c : {Case{"--frobnicate", "unknown option '--frobnicate'"},
                          Case{"--frames 'x\x01y'", "--frames needs a whole number of frames, not 'x\\x01y'"},
                          Case{"--seed " + std::string(500, '7') + "x", "... (501 bytes)"},
                          Case{"--headless --taps '" + taps.string() + "'", "taps.txt:1: a tap is T:X,Y"}}) {
        SCOPED_TRACE(c.arguments.substr(0, 40));
        const auto run = GameProcess::Run(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << run.text;
        EXPECT_NE(run.text.find(c.says), std::string::npos) << run.text;
        EXPECT_TRUE(Printable(run.text)) << run.text;
        // The limit is for the whole output, hint included. It is below the 501 bytes of the seed
        // and the 3000 of the tap, so neither can be echoed in full.
        EXPECT_LE(run.text.size(), 400u) << run.text;
        // A refused option gets the message and the hint; a refused taps file gets the message
        // alone.
        const bool option = c.arguments.rfind("--headless", 0) != 0;
        EXPECT_EQ(Lines(run.text), option ? 2 : 1) << run.text;
        if (option) {
            EXPECT_NE(run.text.find("run 'crashroads --help' for the options"), std::string::npos) << run.text;
        }
    }
}

}  // namespace
