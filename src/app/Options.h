#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dev/LevelCheck.h"
#include "game/GameScene.h"
#include "platform/content/DefaultContentFolder.h"

namespace app {

/// What the command line asked for.
struct Options {
    bool help = false;
    bool version = false;
    /// Print the options as the README's Markdown table.
    bool optionsTable = false;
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
    /// Checker: what it searches and where its results go (content, scene, seed and frame
    /// time are taken from the options above when it runs).
    dev::CheckSettings checker;
    /// Headless: the level played for an outside player through standard input and output.
    bool playStdin = false;
    /// Play-stdin: frames between two states written.
    int observe = 10;
};

/// False with `error` set ("unknown option 'x'", "--frames needs a whole number ...").
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);
/// What --help prints: every option and the window's controls.
std::string UsageText();
/// What --options-table prints: the README's table of options, in Markdown.
std::string OptionsTable();

}  // namespace app
