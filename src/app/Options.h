#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/DefaultContentFolder.h"

namespace app {

/// What the command line asked for.
struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    /// Every log line on the terminal (debug lines too), not only warnings and errors.
    bool verbose = false;
    int frames = 600;
    std::uint64_t seed = 1;
    float frameTime = 1.0f / 60.0f;
    /// PNG file to render offscreen; empty: no screenshot.
    std::string screenshot;
    /// A PNG of the window's picture, taken `time` seconds after it opened, after which
    /// the window closes; empty: none.
    std::string windowScreenshot;
    /// Seconds of real time run before the screenshot is taken.
    double time = 0;
    /// Material quality for this run, over the player's stored choice: false draws the
    /// materials as the content build set them up, true sets them up again within a
    /// smaller budget; unset: the stored choice.
    std::optional<bool> lowQuality;
    /// Size of the screenshot, and of the window, in pixels.
    int width = 540;
    int height = 960;
    /// A scene or template file relative to `content`; empty: the headless modes' own
    /// choice, and scenes/Game.json for the window and screenshots.
    std::string scene;
    /// Folder that content paths are relative to: by default what the build made.
    std::string content = platform::DefaultContentFolder();
    /// Headless: run the built-in road scene with cars (see RoadScene).
    bool roads = false;
    /// Headless: run the built-in crash level (see CrashScene).
    bool crashLevel = false;
    /// Scripted taps (headless and screenshot), "T:X,Y" or "T:CARNAME" (seconds of real time).
    std::vector<std::string> taps;
    /// A file of taps, one per line (headless and screenshot).
    std::string tapsFile;
    /// Headless: the data folder (save store, analytics); empty: the in-memory backends.
    std::string data;
    /// The analytics collector to send to; empty: the stored one, else none.
    std::string collector;
    /// Index of the level to start from the menu (from 0, as the game counts; the
    /// player sees it as LEVEL N+1); -1: none in a window or screenshot (the menu
    /// stays open), the furthest reached in a headless game.
    int level = -1;
    /// Headless: the bot plays the game scene's catalogue from the furthest level reached.
    bool bot = false;
    /// Headless: a replay file to play back and check.
    std::string replay;
    /// Headless: search winning tap schedules for every level of the game scene.
    bool check = false;
    /// Checker: the folder the winning replays go to.
    std::string out = "content/replays";
    /// Checker: a file for the table of levels (Markdown); empty: printed only.
    std::string table;
    /// Checker: child processes at once; 0: one per core.
    int jobs = 0;
    /// Checker: schedules tried per level at most.
    int budget = 300;
    /// Checker: naive runs per level (random taps at a person's pace); 0: none.
    int naiveRuns = 200;
    /// Checker: a file for one line per naive run (level, run, won, moves, crashes, taps,
    /// time), for tuning; empty: none.
    std::string naiveLog;
    /// Checker: runs per level of each model of the player panel; 0: none.
    int playerRuns = 100;
    /// Checker: a file for one line per panel run (level, model, run, won, moves, crashes,
    /// taps, time), for tuning; empty: none.
    std::string playerLog;
    /// Headless: the level played for an outside player through standard input and output.
    bool playStdin = false;
    /// Play-stdin: frames between two states written.
    int observe = 10;
    /// Checker: indices (from 0) of the levels to check; empty: all of them.
    std::vector<int> levels;
};

/// The game scene the bot, replays and the checker play when no --scene is given.
inline constexpr const char* kGameScene = "scenes/Game.json";

bool ParseOptions(int argc, char** argv, Options& options, std::string& error);
std::string UsageText();

}  // namespace app
