// The bot, the level checker and replays on the fixture game: LEVEL 1 is won with a
// move to spare, LEVEL 2 (three crashes from one move) cannot be won, LEVEL 3 (timed,
// two crashes from two moves) only with a tap well timed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/FileSizeLimit.h"
#include "support/GameProcess.h"
#include "support/TempDataFolder.h"

namespace {

using testing_support::GameProcess;

// Runs the headless game as a child process and judges it from outside, by its exit code, its
// printed text and the files it leaves. The bot tests play through the catalogue, the checker
// tests have levels solved into replay files and a table and then play those replays back, and the
// replay tests feed in hand-written files, good and bad. Line and Cell pick lines and table cells
// out of the output for the checks. Exit codes carry much of the meaning: 0 for success, 1 for a
// result other than the wanted one, 2 for refused input. Each fixture holds its own temporary
// folder, so tests do not see each other's files.
const std::string kFixtureGame = "--headless --content tests/fixtures --scene levels/Game.json ";

// A missing file reads as "", the same as an empty one, so a caller comparing two files must also
// check that there was something to compare.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives the first line that begins with `start`, without its newline, or "" when there is none. A
// last line with no newline is still returned whole, since substr clamps the oversized count.
std::string Line(const std::string& text, const std::string& start) {
    // A match in the middle of a line is passed over; the ++at keeps the search from finding that
    // same place again.
    for (std::size_t at = 0; (at = text.find(start, at)) != std::string::npos; ++at)
        if (at == 0 || text[at - 1] == '\n') return text.substr(at, text.find('\n', at) - at);
    return "";
}

/// Cell `column` (from 0) of a table row "| a | b | ...".
std::string Cell(const std::string& row, int column) {
    // Steps past column + 1 bars, which leaves `at` just after the bar that opens the cell. In "|
    // a | b |" column 1 passes the bars at 0 and 4, so `at` is 5 and the closing bar is at 8.
    std::size_t at = 0;
    for (int i = 0; i <= column; ++i)
        if ((at = row.find('|', at)) == std::string::npos) return "";
        else ++at;
    const std::size_t end = row.find('|', at);
    if (end == std::string::npos) return "";
    // Drops the one space of padding on each side: with at 5 and end 8 this is substr(6, 1), "b".
    // It relies on cells being padded that way.
    return row.substr(at + 1, end - at - 2);
}
// Counted from 0, where column 0 holds the level index. The panel's shares follow directly after
// this one, in the order of the header that the checker test looks for, so a new column before
// them shifts both constants.
constexpr int kNaiveShareColumn = 10;
constexpr int kPanelColumns[] = {11, 12, 13, 14};  // random points, eager, patient, junction reader

TEST(Bot, PlaysTheCatalogueFromAnEmptyDataFolderToTheLastLevel) {
    testing_support::TempDataFolder data;
    const auto run = GameProcess::Run(kFixtureGame + "--bot --data '" + data.path().string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.text;
    // rfind with position 0 can match only at the very start, so comparing it with 0 is a "starts
    // with" test. The rest of the line stays free to change.
    EXPECT_EQ(Line(run.text, "LEVEL 1 ").rfind("LEVEL 1 (index 0): win, moves 1/2, crashes 1/1", 0), 0u) << run.text;
    // Three tries, then the gold of level 1 pays the skip.
    EXPECT_EQ(Line(run.text, "LEVEL 2 ").rfind("LEVEL 2 (index 1): skipped after 3 losses", 0), 0u) << run.text;
    EXPECT_NE(Line(run.text, "LEVEL 3 (index 2): "), "") << run.text;
    EXPECT_NE(run.text.find("bot: reached LEVEL 3 of 3"), std::string::npos) << run.text;
    // What the kill test trusts: a line once a win's (or skip's) writes have returned.
    EXPECT_NE(run.text.find("LEVEL 1 (index 0): win, moves 1/2, crashes 1/1, time 1.12 s, attempt 1, gold 0\n"
                            "saved: LEVEL 1 (index 0) won; furthest level index 1, gold 100\n"),
              std::string::npos)
        << run.text;
    // The 100 gold saved after LEVEL 1 less the 50 for the skip leaves 50. The saved line must
    // follow the skip line directly, as both are matched as one string.
    EXPECT_NE(run.text.find("skip costs 50\nsaved: LEVEL 2 (index 1) skipped; furthest level index 2, gold 50\n"),
              std::string::npos)
        << run.text;
    // The progress was saved where the next run finds it.
    EXPECT_TRUE(std::filesystem::exists(data.path() / "save.db"));
}

TEST(Bot, StopsAtTheNextFrameOnSigtermAndExitsByItself) {
    // So a soak cut off at its time limit still gets the sanitizers' leak check at exit.
    testing_support::TempDataFolder data;
    // The shell's `wait` hands back the status of the background job, and the echo turns it into
    // an "exit N" line, because the value pclose returns is not looked at here.
    const std::string command = std::string("cd '") + CRASHROADS_SOURCE_DIR + "' && '" + CRASHROADS_BINARY_DIR +
                                "/crashroads' --headless --bot --data '" + data.path().string() +
                                "' 2>&1 & game=$!; sleep 1; kill -TERM $game; wait $game; echo \"exit $?\"";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string text;
    char buffer[4096];
    // Reads until the pipe closes, so the text holds the final "exit" line before pclose is
    // called.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
    // Signal 15 is SIGTERM. The match stops before the level number, since how far the bot gets in
    // one second is not fixed.
    EXPECT_NE(text.find("bot: stopped by signal 15 at LEVEL "), std::string::npos) << text;
    // A shell reports a process killed by this signal as 128 + 15 = 143, so 0 shows that the game
    // handled it and ended by itself.
    EXPECT_NE(text.find("\nexit 0\n"), std::string::npos) << text;
}

TEST(Bot, IsDeterministic) {
    const auto first = GameProcess::Run(kFixtureGame + "--bot");
    const auto second = GameProcess::Run(kFixtureGame + "--bot");
    // The whole output is compared, so printing anything that varies from run to run, such as
    // elapsed real time, would fail this test.
    EXPECT_EQ(first.text, second.text);
}

class Checker : public ::testing::Test {
protected:
    testing_support::TempDataFolder out;
    // Calls within one test share `out`, so a second run writes to the same replay paths as the
    // first. Read what is needed from the first run before calling again.
    std::string Check(const std::string& extra, int& exitCode) {
        const auto run = GameProcess::Run(kFixtureGame + "--check --out '" + out.path().string() + "' " + extra);
        exitCode = run.exitCode;
        return run.text;
    }
};

TEST_F(Checker, ProvesWinnableLevelsAndRefusesTheOneThatCannotBeWon) {
    // A replay left from an older catalogue must not outlive a level that no longer wins.
    std::ofstream(out.path() / "Level01.txt") << "stale\n";
    const std::filesystem::path table = out.path() / "table.md";
    int code = 0;
    const std::string text = Check("--jobs 4 --table '" + table.string() + "'", code);
    EXPECT_EQ(code, 1) << text;  // a level that cannot be won is not shipped
    EXPECT_EQ(Line(text, "| 0 |").rfind("| 0 | LEVEL 1 | EASY | Environment | yes | 1 / 2 | 1 / 1 |", 0), 0u) << text;
    EXPECT_EQ(Line(text, "| 1 |").rfind("| 1 | LEVEL 2 | MEDIUM | Environment | no |", 0), 0u) << text;
    EXPECT_NE(Line(text, "| 1 |").find("cannot be won"), std::string::npos) << text;
    EXPECT_EQ(Line(text, "| 2 |").rfind("| 2 | LEVEL 3 | HARD | Environment | yes |", 0), 0u) << text;
    // Exit code 1 does not mean the run was cut short: the levels after the unwinnable one are
    // still checked, and LEVEL 1 and LEVEL 3 make the 2.
    EXPECT_NE(text.find("check: 2 of 3 levels won"), std::string::npos) << text;
    EXPECT_NE(text.find("check: levels done 3/3, schedules tried"), std::string::npos) << text;
    EXPECT_NE(text.find("| naive share | random points share | eager share | patient share | junction reader share |"),
              std::string::npos)
        << text;
    // The naive player's share, per level as it finishes and in the table: unplanned taps
    // win LEVEL 1 (one crash, a move to spare) often and the level that cannot be won never.
    EXPECT_NE(text.find("check: LEVEL 1 won, naive share "), std::string::npos) << text;
    EXPECT_NE(text.find("check: LEVEL 2 cannot be won, naive share 0% of 200 runs"), std::string::npos) << text;
    EXPECT_EQ(Cell(Line(text, "| 1 |"), kNaiveShareColumn), "0%") << text;
    // atoi stops at the percent sign, so "85%" gives 85. A missing cell gives 0, which the lower
    // bound below rejects.
    const int levelOneShare = std::atoi(Cell(Line(text, "| 0 |"), kNaiveShareColumn).c_str());
    EXPECT_GT(levelOneShare, 20) << text;
    EXPECT_LT(levelOneShare, 100) << text;
    // Replay files are numbered by level index from 0, not by the level's name, so Level01.txt
    // belongs to LEVEL 2, the one that cannot be won.
    EXPECT_TRUE(std::filesystem::exists(out.path() / "Level00.txt"));
    EXPECT_FALSE(std::filesystem::exists(out.path() / "Level01.txt"));
    EXPECT_TRUE(std::filesystem::exists(out.path() / "Level02.txt"));
    EXPECT_NE(ReadFile(table).find("| 1 | LEVEL 2 | MEDIUM | Environment | no |"), std::string::npos);

    for (const char* name : {"Level00.txt", "Level02.txt"}) {
        SCOPED_TRACE(name);
        // No --scene here, unlike kFixtureGame: a replay file names its own scene and level.
        const auto replay =
            GameProcess::Run("--headless --content tests/fixtures --replay '" + (out.path() / name).string() + "'");
        EXPECT_EQ(replay.exitCode, 0) << replay.text;
        EXPECT_NE(replay.text.find("replay: as expected"), std::string::npos) << replay.text;
    }
}

TEST_F(Checker, FindsTheSameSchedulesWhateverTheNumberOfProcesses) {
    int code = 0;
    const std::filesystem::path log = out.path() / "players.log";
    const std::string logged = " --player-log '" + log.string() + "'";
    // Levels 0 and 2 are the winnable ones, so the check can end with code 0 even though the
    // catalogue holds one that cannot be won.
    const std::string oneText = Check("--jobs 1 --only 0,2 --naive 60 --players 30" + logged, code);
    // Must be read before the second run, which writes the same files.
    const std::string one = ReadFile(out.path() / "Level00.txt") + ReadFile(out.path() / "Level02.txt");
    const std::string oneLog = ReadFile(log);
    const std::string sevenText = Check("--jobs 7 --only 0,2 --naive 60 --players 30" + logged, code);
    const std::string seven = ReadFile(out.path() / "Level00.txt") + ReadFile(out.path() / "Level02.txt");
    EXPECT_EQ(code, 0);
    // Two missing replays would both read as "" and compare equal, so the comparison below means
    // something only when this holds.
    EXPECT_FALSE(one.empty());
    EXPECT_EQ(one, seven);
    // The naive runs have fixed seeds: the same shares however they are spread.
    for (const char* row : {"| 0 |", "| 2 |"}) {
        EXPECT_NE(Cell(Line(oneText, row), kNaiveShareColumn), "") << oneText;
        EXPECT_EQ(Cell(Line(oneText, row), kNaiveShareColumn), Cell(Line(sevenText, row), kNaiveShareColumn));
        for (int column : kPanelColumns) {
            // Cell gives "" for a column that is not there, and two of those would match; the
            // percent sign shows that a share was really printed.
            EXPECT_NE(Cell(Line(oneText, row), column).find('%'), std::string::npos) << oneText;
            EXPECT_EQ(Cell(Line(oneText, row), column), Cell(Line(sevenText, row), column)) << column;
        }
    }
    EXPECT_NE(sevenText.find("60 naive runs each, 30 runs of each of 4 panel players"), std::string::npos) << sevenText;
    EXPECT_NE(sevenText.find("random points "), std::string::npos) << sevenText;
    // The log has a line per panel run, in the same order however the runs were spread.
    EXPECT_EQ(oneLog, ReadFile(log));
    // One line ahead of the runs, then 2 levels x 4 players x 30 runs, 241 in total.
    EXPECT_EQ(std::count(oneLog.begin(), oneLog.end(), '\n'), 1 + 2 * 4 * 30) << oneLog;
    // A run's line starts with level index, player and run number, the last going from 0 to 29 for
    // 30 runs. The leading newline ties the match to the start of a line.
    for (const char* model : {"\n0 random 0 ", "\n0 eager 29 ", "\n2 patient 0 ", "\n2 reader 29 "})
        EXPECT_NE(oneLog.find(model), std::string::npos) << model << oneLog;
}

TEST_F(Checker, OutputThatCannotBeWrittenFailsTheCheckAndLeavesTheOldFilesAsTheyWere) {
    const std::filesystem::path replay = out.path() / "Level00.txt", table = out.path() / "Table.md";
    std::ofstream(replay) << "the replay before\n";
    std::ofstream(table) << "the table before\n";
    int code = 0;
    std::string text;
    {
        // The limit is confined to this block, so it comes after the old files are written and is
        // gone before the /dev/full run below.
        const testing_support::FileSizeLimit full(0);  // a full disk
        text = Check("--only 0 --naive 20 --table '" + table.string() + "'", code);
    }
    EXPECT_NE(code, 0) << text;
    EXPECT_NE(text.find("Level00.txt"), std::string::npos) << text;
    // Unchanged text, not just an existing file, is what matters: opening the old replay for
    // writing in place would already have emptied it.
    EXPECT_EQ(ReadFile(replay), "the replay before\n");
    EXPECT_EQ(ReadFile(table), "the table before\n");
    // Writes to this Linux device fail with "no space left", which tests the table's error path
    // without a size limit. Systems without the device skip this part.
    if (std::filesystem::exists("/dev/full")) {
        text = Check("--only 0 --naive 20 --table /dev/full", code);
        EXPECT_NE(code, 0) << text;
        EXPECT_NE(text.find("the table"), std::string::npos) << text;
    }
}

class Replay : public ::testing::Test {
protected:
    testing_support::TempDataFolder folder;
    GameProcess::Output Play(const std::string& body) {
        const std::filesystem::path file = folder.path() / "Replay.txt";
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the game starts.
        std::ofstream(file) << body;
        return GameProcess::Run("--headless --content tests/fixtures --replay '" + file.string() + "'");
    }
    // A complete replay that wins LEVEL 1 with a single tap. The default size is that of the
    // headless screen; a different one makes the game refuse the file.
    static std::string Level1(const std::string& expect, const std::string& size = "540x960") {
        return "scene levels/Game.json\nlevel 0\nseed 1\nsize " + size + "\nexpect " + expect +
               "\ntap 0.9917:276.95,359.76\n";
    }
};

TEST_F(Replay, ExitsNonZeroWhenTheResultDiffersFromTheExpectedOne) {
    struct Case {
        const char* expect;
        int code;
    };
    // The tap is the same in each case and so is the result played; only the expectation changes.
    // That separates a wrong result (1) from a file that is refused (2).
    for (const Case& c : {Case{"win moves 1 crashes 1 time 1.083", 0}, Case{"loss moves 1 crashes 1 time 1.083", 1},
                          Case{"win moves 2 crashes 1 time 1.083", 1}, Case{"win moves 1 crashes 1 time 2.5", 1}}) {
        SCOPED_TRACE(c.expect);
        const auto run = Play(Level1(c.expect));
        EXPECT_EQ(run.exitCode, c.code) << run.text;
        EXPECT_NE(run.text.find("replay: LEVEL 1 (index 0): win, moves 1/2, crashes 1/1, time 1.08 s"), std::string::npos)
            << run.text;
    }
}

TEST_F(Replay, RefusesAFileItCannotPlayFaithfully) {
    struct Case {
        std::string body;
        const char* message;
    };
    // Each body breaks one rule. The scene's 3 levels have indexes 0 to 2, so "level 3" is just
    // past the end.
    const Case cases[] = {
        {Level1("win moves 1 crashes 1 time 1.083", "1080x1920"), "taps recorded at 1080x1920"},
        {"scene levels/Game.json\nlevel 0\nsize 540x960\nexpect win moves 1 crashes 1 time 1\ntap 1:Waiting\n",
         "Replay.txt:5: 'tap' needs T:X,Y"},
        {"scene levels/Game.json\nlevel 0\nsize 540x960\n", "no 'expect' entry"},
        {"scene levels/Game.json\nlevel 3\nsize 540x960\nexpect win moves 1 crashes 1 time 1\n", "the scene has 3 levels"},
        {"scene levels/Game.json\nlevels 0\n", "Replay.txt:2: unknown entry 'levels'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto run = Play(c.body);
        EXPECT_EQ(run.exitCode, 2) << run.text;
        EXPECT_NE(run.text.find(c.message), std::string::npos) << run.text;
    }
}

// Hostile values are bad input: one line naming the file, the line and the value, exit 2,
// and nothing played (a tap at infinity would keep the replay running for ever).
TEST_F(Replay, RefusesHostileValuesInOneLineNamingFileLineAndValue) {
    const std::string head = "scene levels/Game.json\nlevel 0\nsize 540x960\nexpect win moves 1 crashes 1 time 1\n";
    struct Case {
        std::string body;
        const char* message;
    };
    // The values fail at different stages: nan is no point at all, whereas 1e30 is a number but
    // lies off the screen. A tap written before the size entry is still checked against the screen
    // and reported at its own line. The seed limit is 2^64 - 1, and one more is refused.
    const Case cases[] = {
        {head + "tap inf:270,480\n", "Replay.txt:5: tap time 'inf' is not a time from 0 to 300 seconds"},
        {head + "tap 1e300:270,480\n", "Replay.txt:5: tap time '1e300'"},
        {head + "tap nan:270,480\n", "Replay.txt:5: tap time 'nan'"},
        {head + "tap -0.5:270,480\n", "Replay.txt:5: tap time '-0.5'"},
        {head + "tap 1:nan,480\n", "Replay.txt:5: tap point 'nan,480' is not a screen point"},
        {head + "tap 1:1e30,480\n", "Replay.txt:5: tap point (1e+30, 480) is off the 540x960 screen"},
        {"scene levels/Game.json\nlevel 0\ntap 1:270,-3\nsize 540x960\nexpect win moves 1 crashes 1 time 1\n",
         "Replay.txt:3: tap point (270, -3) is off the 540x960 screen"},
        {"seed -1\n" + head, "Replay.txt:1: 'seed' needs a whole number from 0 to 18446744073709551615, not '-1'"},
        {"seed 18446744073709551616\n" + head, "Replay.txt:1: 'seed' needs a whole number"},
        {head + "# " + std::string(10'000'000, 'x') + "\n", "Replay.txt:5: line longer than 4096 characters"},
        // The recorded result's time: 7e300 was read, then written back as a line too long to read.
        {"scene levels/Game.json\nlevel 0\nsize 540x960\nexpect win moves 1 crashes 1 time 7.6e300\n",
         "Replay.txt:4: 'expect' time '7.6e300' is not a time from 0 to 300 seconds"},
        {"scene levels/Game.json\nlevel 0\nsize 540x960\nexpect win moves 1 crashes 1 time -2\n",
         "Replay.txt:4: 'expect' time '-2'"},
        {"scene levels/Game.json\nlevel 0\nsize 540x960\nexpect win moves -1 crashes 1 time 2\n",
         "Replay.txt:4: 'expect' needs 'win' or 'loss'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto run = Play(c.body);
        // One body holds a line of ten million characters; the cut keeps a failure message
        // readable should the game echo it.
        EXPECT_EQ(run.exitCode, 2) << run.text.substr(0, 300);
        EXPECT_NE(run.text.find(c.message), std::string::npos) << run.text.substr(0, 300);
        EXPECT_EQ(std::count(run.text.begin(), run.text.end(), '\n'), 1) << run.text.substr(0, 300);
    }
}

// On Linux a directory can be opened for reading and fails only at the read, so without a check of
// its own it could pass for an empty file.
TEST_F(Replay, RefusesADirectoryAsAReplayOrATapFile) {
    const std::string dir = folder.path().string();
    auto replay = GameProcess::Run("--headless --content tests/fixtures --replay '" + dir + "'");
    EXPECT_EQ(replay.exitCode, 2) << replay.text;
    EXPECT_NE(replay.text.find("the replay file '" + dir + "' is a directory"), std::string::npos) << replay.text;
    auto taps = GameProcess::Run(kFixtureGame + "--frames 2 --taps '" + dir + "'");
    EXPECT_EQ(taps.exitCode, 2) << taps.text;
    EXPECT_NE(taps.text.find("the tap file '" + dir + "' is a directory"), std::string::npos) << taps.text;
}

TEST_F(Replay, TapFilesAndTapOptionsAreCheckedLikeReplays) {
    const std::filesystem::path file = folder.path() / "Taps.txt";
    std::ofstream(file) << "# two taps\n0.5:270,480\n1e300:270,480\n";
    auto run = GameProcess::Run(kFixtureGame + "--frames 2 --taps '" + file.string() + "'");
    EXPECT_EQ(run.exitCode, 2) << run.text;
    EXPECT_NE(run.text.find("Taps.txt:3: tap time '1e300'"), std::string::npos) << run.text;
    // An option has no file or line to name, so the message quotes the option itself.
    run = GameProcess::Run(kFixtureGame + "--frames 2 --tap 1:9999,10");
    EXPECT_EQ(run.exitCode, 2) << run.text;
    EXPECT_NE(run.text.find("--tap 1:9999,10: tap point (9999, 10) is off the 540x960 screen"), std::string::npos)
        << run.text;
}

// A script running the game finds its errors on standard error, not inside the report.
TEST(Headless, ContentErrorsGoToStandardError) {
    testing_support::TempDataFolder content;
    std::ofstream(content.path() / "Broken.json") << R"({"format": 1, "root": {"name": "Broken", "components": [{"type": "NoSuchType"}]}})";
    const std::string run = "--headless --frames 2 --content '" + content.path().string() + "' --scene Broken.json";
    // The exit code needs a run of its own: a shell pipeline, as used below, reports the status of
    // its last command, cat.
    EXPECT_NE(GameProcess::Run(run).exitCode, 0);
    // Standard error alone: standard output goes nowhere.
    const auto errors = GameProcess::Run(run + " 2>&1 >/dev/null | cat");
    EXPECT_NE(errors.text.find("unknown component type 'NoSuchType'"), std::string::npos) << errors.text;
}

}  // namespace
