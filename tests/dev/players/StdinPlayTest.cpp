// --play-stdin on the fixture game: the example client plays a level to its end, a bad
// command is one error line and costs no time, and the same input gives the same output.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/GameProcess.h"
#include "support/TempDataFolder.h"

namespace {

using testing_support::GameProcess;

// Drives the game through its line protocol: commands go in on standard input, and lines starting
// with "state", "car", "error" and "end" come back. One test lets the Python client play whole
// levels; the others write commands to a file, feed it to the game and sort the output by how its
// lines start. Frame numbers in the state lines show whether a command let time pass. The game
// plays until a quit, the end of the input or the end of the level, and the end line tells which
// result it was.
const std::string kPlay = "--headless --content tests/fixtures --scene levels/Game.json --play-stdin ";

class StdinPlay : public ::testing::Test {
protected:
    testing_support::TempDataFolder folder;
    /// The game fed `commands` on its standard input.
    GameProcess::Output Play(const std::string& commands, const std::string& extra = "--level 0") {
        const std::filesystem::path file = folder.path() / "commands.txt";
        // Binary mode keeps the bytes exactly as given, which matters for the case with control
        // and non-ASCII bytes.
        std::ofstream(file, std::ios::binary) << commands;
        return GameProcess::Run(kPlay + extra + " < '" + file.string() + "'");
    }
};

// Keeps the order of the output, so callers can match lines by index. A last line without a
// newline counts too.
std::vector<std::string> LinesStarting(const std::string& text, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0) lines.push_back(line);
    return lines;
}

TEST(StdinPlayClient, TheJunctionReaderScriptPlaysALevelToItsEnd) {
    if (std::system("python3 -c '' 2>/dev/null") != 0) GTEST_SKIP() << "no python3";
    for (const char* level : {"0", "2"}) {
        SCOPED_TRACE(level);
        // The client is given the path of the game and the game's options. Its standard error
        // joins the text, so a Python traceback shows up in the failure message.
        const std::string command = std::string("cd '") + CRASHROADS_SOURCE_DIR +
                                    "' && python3 tools/players/junction_reader.py '" + CRASHROADS_BINARY_DIR +
                                    "/crashroads' --content tests/fixtures --scene levels/Game.json --level " + level +
                                    " 2>&1";
        std::string text;
        std::FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        const int status = pclose(pipe);
        // pclose returns a wait status, not an exit code. WEXITSTATUS has a meaning only after
        // WIFEXITED holds, so a client killed by a signal fails here as well.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
        EXPECT_FALSE(LinesStarting(text, "# tap car ").empty()) << text;
        // The level played out: its last state says so, then the result.
        const auto states = LinesStarting(text, "state ");
        ASSERT_FALSE(states.empty()) << text;
        EXPECT_NE(states.back().find(" ended=1 "), std::string::npos) << text;
        const auto ends = LinesStarting(text, "end result=");
        ASSERT_EQ(ends.size(), 1u) << text;
        EXPECT_TRUE(ends[0].rfind("end result=win", 0) == 0 || ends[0].rfind("end result=loss", 0) == 0) << text;
        EXPECT_TRUE(LinesStarting(text, "error ").empty()) << text;
    }
}

TEST_F(StdinPlay, ABadCommandIsOneErrorLineAndTheGameWaitsForTheNext) {
    struct Case {
        std::string command;
        std::string error;
    };
    // Errors are matched to these by position, so each command must give exactly one error line.
    // The expected texts are prefixes and may stop early. 1e400 is beyond the range of a double
    // and is refused like nan, while -1 and 961 are proper numbers just outside the 540x960
    // screen. The 300-byte line is quoted by its first 60 bytes, and its tail must not come back
    // as a second command.
    const Case cases[] = {
        {"jump", "error 'jump': a command is tap X Y, tap car ID, wait, wait N or quit"},
        {"tap", "error 'tap': a command is"},
        {"tap 1 2 3", "error 'tap 1 2 3': a command is"},
        {"tap x 5", "error 'tap x 5': tap takes a screen point X Y in pixels, or car ID"},
        {"tap nan 5", "error 'tap nan 5': tap takes a screen point"},
        {"tap 1e400 5", "error 'tap 1e400 5': tap takes a screen point"},
        {"tap -1 5", "error 'tap -1 5': the point is off the 540x960 screen"},
        {"tap 100 961", "error 'tap 100 961': the point is off the 540x960 screen"},
        {"tap car 999", "error 'tap car 999': no car '999' in view"},
        {"tap car -1", "error 'tap car -1': no car '-1' in view"},
        {"tap car", "error 'tap car': a command is"},
        {"wait 0", "error 'wait 0': wait takes a number of frames from 1 to 36000"},
        {"wait 36001", "error 'wait 36001': wait takes a number"},
        {"wait 1.5", "error 'wait 1.5': wait takes a number"},
        {"wait 99999999999999999999", "error 'wait 99999999999999999999': wait takes a number"},
        {"quit now", "error 'quit now': a command is"},
        {"tap\x01\xff", "error 'tap\\x01\\xff': a command is"},
        {std::string(300, 'w'), "error '" + std::string(60, 'w') + "'... (200 bytes): longer than 200 bytes"},
    };
    std::string commands;
    for (const Case& c : cases) commands += c.command + "\n";
    // Blank lines and comments are no commands; the first good one plays on.
    commands += "\n   \n# a comment\nwait 5\nquit\n";
    const auto run = Play(commands);
    EXPECT_EQ(run.exitCode, 0) << run.text;
    const auto errors = LinesStarting(run.text, "error ");
    // An assertion that stops the test, because the loop below uses the error's index to read
    // `cases`.
    ASSERT_EQ(errors.size(), std::size(cases)) << run.text;
    for (std::size_t i = 0; i < errors.size(); ++i) EXPECT_EQ(errors[i].rfind(cases[i].error, 0), 0u) << errors[i];
    // No time passed for the errors: one state before them, one after the wait.
    const auto states = LinesStarting(run.text, "state ");
    ASSERT_EQ(states.size(), 2u) << run.text;
    EXPECT_EQ(states[0].rfind("state frame=1 ", 0), 0u) << run.text;
    // The first state is at frame 1, and "wait 5" brings it to 1 + 5 = 6. A rejected command that
    // used up a frame would push this number higher.
    EXPECT_EQ(states[1].rfind("state frame=6 ", 0), 0u) << run.text;
    EXPECT_NE(run.text.find("end result=stopped moves-used=0"), std::string::npos) << run.text;
}

TEST_F(StdinPlay, TheEndOfTheInputEndsTheRunCleanly) {
    // Input may end before a command, in one without its newline, or after a finished wait; each
    // must still give a result and exit code 0.
    for (const std::string input : {"", "wait", "wait 3\nwait"}) {
        const auto run = Play(input);
        EXPECT_EQ(run.exitCode, 0) << run.text;
        EXPECT_EQ(run.text.substr(run.text.rfind("end ")).rfind("end result=stopped", 0), 0u) << run.text;
    }
    // A level that is not there is an error, not a run.
    const auto missing = Play("", "--level 7");
    // The fixture scene has levels 0 to 2, so 7 is refused with 2, the code for bad input.
    EXPECT_EQ(missing.exitCode, 2) << missing.text;
}

TEST_F(StdinPlay, TheSameInputGivesTheSameOutputAndCarsKeepTheirIds) {
    // There is no quit, so unless the level ends first, the run stops at the end of the input.
    const std::string commands = "wait 30\ntap car 1\nwait 20\ntap 270 480\nwait 600\ntap car 2\nwait 900\n";
    const auto first = Play(commands, "--level 0 --observe 7");
    const auto again = Play(commands, "--level 0 --observe 7");
    EXPECT_EQ(first.exitCode, 0) << first.text;
    EXPECT_EQ(first.text, again.text);
    EXPECT_NE(first.text.find("observe=7"), std::string::npos) << first.text;
    // The tap on car 1 reached it through the screen: a move was spent, and the car says so.
    const auto states = LinesStarting(first.text, "state ");
    ASSERT_GE(states.size(), 3u) << first.text;
    EXPECT_NE(states[2].find(" moves=1 "), std::string::npos) << first.text;
    EXPECT_NE(first.text.find("car id=1 "), std::string::npos);
    // Ids within one state are distinct.
    std::set<std::string> now;
    std::istringstream in(first.text);
    for (std::string line; std::getline(in, line);) {
        // A state line opens a new list of cars. Ids must differ within one list but are expected
        // to return in the next, so the set starts afresh.
        if (line.rfind("state ", 0) == 0) now.clear();
        if (line.rfind("car id=", 0) == 0) {
            // "car id=" is 7 characters long, so the id runs from there to the next space: in "car
            // id=12 " the space is at 9, giving 2 characters, "12". insert reports false for an id
            // already seen.
            EXPECT_TRUE(now.insert(line.substr(7, line.find(' ', 7) - 7)).second) << line;
        }
    }
}

}  // namespace
