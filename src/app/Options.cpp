#include "app/Options.h"
#include "app/Printable.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace app {

namespace {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Seconds as a decimal number (no float from_chars in every standard library we build with).
bool ParseSeconds(std::string_view text, double& out) {
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (copy.empty() || end != copy.c_str() + copy.size() || !(value >= 0 && value <= 3600)) return false;
    out = value;
    return true;
}

}  // namespace

std::string UsageText() {
    return "usage: crashroads [options]\n"
           "  --help              show this help and exit\n"
           "  --version           print the version and exit\n"
           "  --verbose           show every log line on the terminal, debug lines included (default:\n"
           "                      warnings and errors; the window run logs everything to crashroads.log\n"
           "                      in the data folder)\n"
           "  --headless          run the game without a window\n"
           "  --frames N          headless: number of frames to run (default 600)\n"
           "  --seed S            headless: seed of the random source (default 1)\n"
           "  --fps F             headless: frames per second of the fixed frame time (default 60)\n"
           "  --scene FILE        the scene file to load (default scenes/Game.json; headless: any scene\n"
           "                      or template file, run frame by frame)\n"
           "  --content DIR       folder that content paths are relative to (default: the\n"
           "                      content the build made)\n"
           "  --roads             headless: run the built-in road scene with five cars\n"
           "  --crash-level       headless: run the built-in crash level: spawners, crashes, exits;\n"
           "                      without --tap/--taps it plays its own two taps\n"
           "  --tap T:X,Y         headless or screenshot: tap the screen point (pixels, from bottom-left) at T\n"
           "  --tap T:CAR         headless or screenshot: tap the car named CAR at T seconds (repeatable)\n"
           "  --taps FILE         headless or screenshot: taps from a file, one T:X,Y or T:CAR per line\n"
           "  --data DIR          headless or screenshot: keep the save store and analytics in DIR\n"
           "                      (default: in memory)\n"
           "  --collector URL     send the analytics events to the collector at URL (http://...)\n"
           "  --level N           start level N from the menu (from 0: --level 0 is LEVEL 1); headless:\n"
           "                      the level played first (default: the furthest reached)\n"
           "  --bot               headless: a bot plays the game (default scene scenes/Game.json) from the\n"
           "                      furthest level reached, one line per level, retrying lost levels\n"
           "  --replay FILE       headless: play a replay file and check its result (exit 1 if it differs)\n"
           "  --check             headless: search winning tap schedules for every level, in parallel;\n"
           "                      writes LevelNN.txt replays and prints a table of the levels\n"
           "  --out DIR           check: folder for the replays (default content/replays)\n"
           "  --table FILE        check: also write the table of levels to FILE (Markdown)\n"
           "  --jobs N            check: child processes at once (default: one per core)\n"
           "  --budget N          check: schedules tried per level at most (default 300)\n"
           "  --only N[,M...]     check: only the levels of these indices (from 0)\n"
           "  --naive N           check: naive runs per level, random taps every 0.8 to 2.5 s (default 200;\n"
           "                      0: none)\n"
           "  --naive-log FILE    check: one line per naive run (level, run, won, moves, crashes, taps,\n"
           "                      time), for tuning\n"
           "  --players N         check: runs per level of each model of the player panel (random points,\n"
           "                      eager, patient, junction reader; default 100; 0: none)\n"
           "  --player-log FILE   check: one line per panel run (level, model, run, won, moves, crashes,\n"
           "                      taps, time), for tuning\n"
           "  --play-stdin        headless: plays --level for an outside player: writes the level's state\n"
           "                      every --observe K frames (default 10) and reads a command after each\n"
           "                      (tap X Y, tap car ID, wait [N], quit) from standard input\n"
           "  --observe K         play-stdin: frames between two states (default 10)\n"
           "  With a scene, headless runs print what the cars do, frame by frame.\n"
           "  --screenshot FILE   render offscreen (no display needed) and write a PNG\n"
           "  --time SECONDS      screenshot: seconds to run before it is taken (default 0)\n"
           "  --size WxH          screenshot and window: size in pixels (default 540x960)\n"
           "  --window-screenshot FILE  window: writes its picture after --time seconds, then closes\n"
           "  --quality high|low  window, screenshot and headless game: material quality for this run\n"
           "                      (default: the one chosen in the settings, else high; low drops\n"
           "                      reflections and normal maps and lights specular surfaces plainly)\n"
           "With no mode, the game opens in a window. Controls: click (or tap) cars and buttons;\n"
           "drag or turn the mouse wheel to scroll the level list; Escape pauses a level (resume,\n"
           "restart, menu), closes the skins screen and the settings, and resumes from the pause;\n"
           "F12 saves a screenshot of the level to Screenshots/ beside the data folder.\n";
}

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = "option " + std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            if (!ParseNumber(v, options.frames) || options.frames < 0) {
                error = "--frames needs a whole number of frames, not " + Quoted(v);
                return false;
            }
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            if (!ParseNumber(v, options.seed)) {
                error = "--seed needs a whole number, not " + Quoted(v);
                return false;
            }
        } else if (arg == "--fps") {
            if (!value(v)) return false;
            int fps = 0;
            if (!ParseNumber(v, fps) || fps <= 0 || fps > 1000) {
                error = "--fps needs a frame rate from 1 to 1000, not " + Quoted(v);
                return false;
            }
            options.frameTime = 1.0f / static_cast<float>(fps);
        } else if (arg == "--roads") {
            options.roads = true;
        } else if (arg == "--crash-level") {
            options.crashLevel = true;
        } else if (arg == "--tap") {
            if (!value(v)) return false;
            options.taps.emplace_back(v);
        } else if (arg == "--taps") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--taps needs a file name";
                return false;
            }
            options.tapsFile = std::string(v);
        } else if (arg == "--data") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--data needs a folder";
                return false;
            }
            options.data = std::string(v);
        } else if (arg == "--collector") {
            if (!value(v)) return false;
            if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0) {
                error = "--collector needs an http:// or https:// address";
                return false;
            }
            options.collector = std::string(v);
        } else if (arg == "--level") {
            if (!value(v)) return false;
            if (!ParseNumber(v, options.level) || options.level < 0) {
                error = "--level needs a level index from 0, not " + Quoted(v);
                return false;
            }
        } else if (arg == "--bot") {
            options.bot = true;
        } else if (arg == "--check") {
            options.check = true;
        } else if (arg == "--replay" || arg == "--out" || arg == "--table" || arg == "--naive-log" ||
                   arg == "--player-log") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = std::string(arg) + " needs a path";
                return false;
            }
            (arg == "--replay"      ? options.replay
             : arg == "--out"       ? options.out
             : arg == "--table"     ? options.table
             : arg == "--naive-log" ? options.naiveLog
                                    : options.playerLog) = std::string(v);
        } else if (arg == "--jobs" || arg == "--budget") {
            if (!value(v)) return false;
            int n = 0;
            if (!ParseNumber(v, n) || n < 1 || n > 100000) {
                error = std::string(arg) + " needs a whole number from 1, not " + Quoted(v);
                return false;
            }
            (arg == "--jobs" ? options.jobs : options.budget) = n;
        } else if (arg == "--players") {
            if (!value(v)) return false;
            if (!ParseNumber(v, options.playerRuns) || options.playerRuns < 0 || options.playerRuns > 100000) {
                error = "--players needs a whole number of runs from 0, not " + Quoted(v);
                return false;
            }
        } else if (arg == "--observe") {
            if (!value(v)) return false;
            if (!ParseNumber(v, options.observe) || options.observe < 1 || options.observe > 36000) {
                error = "--observe needs a whole number of frames from 1 to 36000, not " + Quoted(v);
                return false;
            }
        } else if (arg == "--play-stdin") {
            options.playStdin = true;
        } else if (arg == "--naive") {
            if (!value(v)) return false;
            if (!ParseNumber(v, options.naiveRuns) || options.naiveRuns < 0 || options.naiveRuns > 100000) {
                error = "--naive needs a whole number of runs from 0, not " + Quoted(v);
                return false;
            }
        } else if (arg == "--only") {
            if (!value(v)) return false;
            for (std::string_view rest = v; !rest.empty();) {
                const std::size_t comma = rest.find(',');
                int n = 0;
                if (!ParseNumber(rest.substr(0, comma), n) || n < 0) {
                    error = "--only needs level indices from 0 joined by commas, not " + Quoted(v);
                    return false;
                }
                options.levels.push_back(n);
                rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            }
        } else if (arg == "--scene" || arg == "--content") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = std::string(arg) + " needs a path";
                return false;
            }
            (arg == "--scene" ? options.scene : options.content) = std::string(v);
        } else if (arg == "--window-screenshot") {
            if (!value(v)) return false;
            options.windowScreenshot = std::string(v);
        } else if (arg == "--screenshot") {
            if (!value(v)) return false;
            if (v.empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
            options.screenshot = std::string(v);
        } else if (arg == "--time") {
            if (!value(v)) return false;
            if (!ParseSeconds(v, options.time)) {
                error = "--time needs a number of seconds from 0 to 3600, not " + Quoted(v);
                return false;
            }
        } else if (arg == "--quality") {
            if (!value(v)) return false;
            if (v != "high" && v != "low") {
                error = "--quality needs high or low, not " + Quoted(v);
                return false;
            }
            options.lowQuality = v == "low";
        } else if (arg == "--size") {
            if (!value(v)) return false;
            const std::size_t x = v.find('x');
            if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), options.width) ||
                !ParseNumber(v.substr(x + 1), options.height) || options.width < 16 || options.height < 16 ||
                options.width > 8192 || options.height > 8192) {
                error = "--size needs WIDTHxHEIGHT in pixels, each from 16 to 8192, not " + Quoted(v);
                return false;
            }
        } else {
            error = "unknown option " + Quoted(arg);
            return false;
        }
    }
    return true;
}

}  // namespace app
