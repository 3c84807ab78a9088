/*
 * Turns the command line into an Options object through one table of options, which also yields
 * the help text and the Markdown table. Each entry pairs an option's names and description with a
 * handler that takes the value and either stores it in a field or returns false with an error
 * text. Checked, Text and Whole build the common handlers, and four functions add the entries by
 * topic. Handlers refer to the Options they were built for, so that object must outlive the table.
 * The public functions build a fresh table on each call, so nothing carries over between calls.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/CommandLine.h"
#include "platform/core/Printable.h"

namespace app {

namespace {

using Apply = std::function<bool(const std::string&, std::string&)>;

// Succeeds only when the whole text is one number that fits T: "12" passes, while "12x", " 12",
// "+12", an empty text and an overflowing number fail. For an unsigned T a minus sign fails too. A
// refused text may already have written out ("12x" stores 12), so code that must keep the old
// value parses into a local first, as Whole does.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars reports success as soon as it has read a leading number, so only the comparison
    // of end refuses trailing text.
    return ec == std::errc() && end == text.data() + text.size();
}

// Seconds as a decimal number (no float from_chars in every standard library we build with).
bool ParseSeconds(std::string_view text, double& out) {
    // strtod reads up to a terminating null, which a string_view does not promise, so it works on
    // a copy.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // On an empty text strtod stops at the start, which is also the end, so only the first test
    // catches it; "5s" stops before the s and fails the second. The range is a negated condition
    // so that "nan", for which both comparisons are false, is refused along with negative numbers
    // and infinity. Both 0 and 3600 are accepted.
    if (copy.empty() || end != copy.c_str() + copy.size() || !(value >= 0 && value <= 3600)) return false;
    out = value;
    return true;
}

Apply Set(bool& flag) { return platform::CommandLine::Flag(flag); }

/// Takes the value through `take`; "<needs>, not '<value>'" when it does not fit.
Apply Checked(std::string needs, std::function<bool(const std::string&)> take) {
    // The handler keeps its own copies of both arguments because it runs after this call has
    // returned. It writes error only on a refusal.
    return [needs, take](const std::string& value, std::string& error) {
        if (take(value)) return true;
        error = needs + ", not " + platform::Quoted(value);
        return false;
    };
}

/// A path or name that must not be empty: "<flag> needs <what>" otherwise.
Apply Text(std::string& field, std::string refusal) {
    // The refusal is copied, as it may come from a temporary, but the field is held by reference
    // and must be alive whenever the handler runs. The value is stored as given: whether such a
    // file or folder exists is not looked at here.
    return [&field, refusal](const std::string& value, std::string& error) {
        if (value.empty()) {
            error = refusal;
            return false;
        }
        field = value;
        return true;
    };
}

/// A whole number from `least` to `most`: "<needs>, not '<value>'" otherwise.
Apply Whole(int& field, int least, int most, std::string needs) {
    // Parsing into a local leaves the field at its earlier value on any refusal. Both limits are
    // allowed values: with 1 and 1000, "1" and "1000" pass while "0" and "1001" do not. A number
    // too large for int fails in ParseNumber and gets the same message as one out of range.
    return Checked(std::move(needs), [&field, least, most](const std::string& value) {
        int n = 0;
        if (!ParseNumber(value, n) || n < least || n > most) return false;
        field = n;
        return true;
    });
}

// Upper limit shared by --jobs, --budget, --naive and --players: 100000 is still accepted, 100001
// is refused.
constexpr int kMost = 100000;

/// The program's own options, the headless clock and where the scene comes from.
void AddGeneralOptions(platform::CommandLine& line, Options& o) {
    line.Add("--help,-h", {}, "lists the options and the controls", Set(o.help));
    line.Add("--version", {}, "prints the version", Set(o.version));
    line.Add("--options-table", {}, "prints this table of options (Markdown), as the README shows it",
             Set(o.optionsTable));
    line.Add("--verbose", {},
             "shows every log line on the terminal, the game's debug lines (\"CRASH\", \"Trigger\", "
             "difficulty names) included; without it the terminal shows warnings and errors only",
             Set(o.verbose));
    line.Add("--headless", {},
             "runs the game without a window and prints a one-line summary; exits 1 when the content "
             "folder holds no game scene (and no `--scene`, `--roads` or `--crash-level` is given) or "
             "a `--tap T:CAR` names a car the scene does not have",
             Set(o.headless));
    // Zero frames is a valid request; the upper limit is just what the int field can hold.
    line.Add("--frames", {"N"}, "headless: frames to run (default 600)",
             Whole(o.frames, 0, std::numeric_limits<int>::max(), "--frames needs a whole number of frames"));
    // The seed is an unsigned 64-bit number, so it goes straight through ParseNumber: Whole works
    // on int and would refuse the larger seeds. A negative seed is refused because the type has no
    // sign.
    line.Add("--seed", {"S"}, "headless: seed of the random source (default 1)",
             Checked("--seed needs a whole number", [&o](const std::string& v) { return ParseNumber(v, o.seed); }));
    // The option is given as a rate but stored as the length of one frame, so it needs its own
    // handler: "50" becomes 0.02 seconds.
    line.Add("--fps", {"F"}, "headless: frame rate of the fixed frame time (default 60)",
             [&o](const std::string& v, std::string& error) {
                 int fps = 0;
                 // Whole serves here as a one-off check: the handler is built around the local
                 // fps, called at once and dropped, so its reference never outlives the variable.
                 // The lower limit of 1 also keeps the division below from dividing by zero.
                 if (!Whole(fps, 1, 1000, "--fps needs a frame rate from 1 to 1000")(v, error)) return false;
                 o.frameTime = 1.0f / static_cast<float>(fps);
                 return true;
             });
    line.Add("--scene", {"FILE"},
             "the scene file (relative to `--content`; default `scenes/Game.json`); headless runs also "
             "take any scene or template file and report it frame by frame",
             Text(o.scene, "--scene needs a path"));
    line.Add("--content", {"DIR"},
             "the folder content paths are relative to (default: the content the build made, "
             "`build/content`)",
             Text(o.content, "--content needs a path"));
}

/// What the headless run plays, its taps, its save and where its analytics go.
void AddHeadlessOptions(platform::CommandLine& line, Options& o) {
    line.Add("--roads", {}, "headless: the built-in road scene with five cars", Set(o.roads));
    line.Add("--crash-level", {},
             "headless: the built-in crash level (a junction with off-screen spawners and exits); "
             "prints each spawn, tap, crash and exit and a summary line (crashes, the target and "
             "whether it was reached, wrecks, thrown parts, spawns, exits, cars on the map, moves "
             "left); plays its own two taps unless `--tap`/`--taps` are given",
             Set(o.crashLevel));
    line.Add("--tap", {"T:X,Y", "T:CAR"},
             "headless or screenshot: a tap at T seconds on a screen point (pixels from the "
             "bottom-left) or on the named car; repeatable; the run prints each tap and the button it "
             "clicked. The headless game presses the win screen's COLLECT itself only once no scripted "
             "tap is left to come, so taps can press the win screen's buttons. An undo prints `undo: "
             "moves left A -> B, crashes C -> D, gold G, errors E (replayed S s)`: its replay moves "
             "game time on by S seconds, and later scripted taps move with it",
             [&o](const std::string& v, std::string&) {
                 // Each use of the option appends, so taps stay in the order given. The text is
                 // not examined here, which is why this handler cannot fail and leaves its error
                 // parameter unnamed.
                 o.taps.push_back(v);
                 return true;
             });
    line.Add("--taps", {"FILE"},
             "headless or screenshot: taps from a file, one `T:X,Y` or `T:CAR` per line, `#` comments",
             Text(o.tapsFile, "--taps needs a file name"));
    line.Add("--data", {"DIR"},
             "headless (the game, `--bot` and `--replay`, whose win keeps its stars there) and "
             "screenshot: keeps the save store and analytics in DIR (default: in memory), so a later "
             "run goes on from the saved level, gold and stars",
             Text(o.data, "--data needs a folder"));
    line.Add("--collector", {"URL"},
             "sends the analytics events to the collector at URL (`http://` or `https://`); without "
             "it, the address stored under `settings.Collector` in the save store (a JSON string), "
             "else none: the events wait in the queue (see Analytics)",
             [&o](const std::string& v, std::string& error) {
                 if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0) {
                     error = "--collector needs an http:// or https:// address";
                     return false;
                 }
                 o.collector = v;
                 return true;
             });
    // The least value is 0, so the field's default of -1 cannot be typed in and keeps meaning that
    // no level was asked for.
    line.Add("--level", {"N"},
             "starts level N (from 0: `--level 0` is LEVEL 1) through the menu's play operation, in "
             "the window and in screenshots; headless: the level played first (default: the furthest "
             "reached)",
             Whole(o.level, 0, std::numeric_limits<int>::max(), "--level needs a level index from 0"));
    line.Add("--bot", {},
             "headless: a bot plays the game from the furthest level reached through the same taps a "
             "person makes, one line per level (result, moves, crashes, time, attempt) and a `saved:` "
             "line once a win's or skip's writes have returned; retries a lost level twice, then skips "
             "it when the gold allows; SIGTERM or SIGINT stops it at the next frame (exit 0)",
             Set(o.bot));
    line.Add("--replay", {"FILE"},
             "headless: plays a replay file (level, seed, screen size, taps from the level's start, "
             "expected result); exits 1 when the result differs",
             Text(o.replay, "--replay needs a path"));
}

/// The level checker's search and its reports.
void AddCheckerOptions(platform::CommandLine& line, Options& o) {
    line.Add("--check", {},
             "headless: the level checker: searches tap schedules for every level in forked children "
             "on every core, shows progress, writes the best winning one to `--out DIR` (default "
             "`content/replays`) and prints the table; beside the search a naive player (random taps "
             "on cars in view every 0.8 to 2.5 s) plays each level `--naive N` times (default 200) and "
             "the table gives its win share, and so does each model of the player panel (random "
             "points, eager, patient, junction reader), `--players N` times each (default 100), a "
             "column each; exits 1 when a level cannot be won",
             Set(o.check));
    line.Add("--out", {"DIR"}, "check: the folder the winning replays go to (default `content/replays`)",
             Text(o.checker.out, "--out needs a path"));
    line.Add("--table", {"FILE"}, "check: also writes the table of levels to FILE (Markdown)",
             Text(o.checker.table, "--table needs a path"));
    line.Add("--jobs", {"N"}, "check: child processes at once (default: one per core)",
             Whole(o.checker.jobs, 1, kMost, "--jobs needs a whole number from 1"));
    line.Add("--budget", {"N"}, "check: schedules tried per level at most (default 300)",
             Whole(o.checker.budget, 1, kMost, "--budget needs a whole number from 1"));
    // Appends to the list of levels, so a repeated option adds to the earlier one, and duplicate
    // indices are kept.
    line.Add("--only", {"I,J"}, "check: only the levels of these indices (from 0)",
             Checked("--only needs level indices from 0 joined by commas", [&o](const std::string& v) {
                 // Takes one number off the front per round: "0,3,7" gives 0 with "3,7" left, then
                 // 3 with "7" left, then 7 with nothing left. An empty value runs no round and
                 // adds no level. The views point into v, which lives for the whole call.
                 for (std::string_view rest = v; !rest.empty();) {
                     const std::size_t comma = rest.find(',');
                     int n = 0;
                     // Without a comma the count is npos, and substr then takes all that is left.
                     // An empty piece, as in "0,,3", is not a number and refuses the value.
                     if (!ParseNumber(rest.substr(0, comma), n) || n < 0) return false;
                     o.checker.levels.push_back(n);
                     // The last piece has to be handled apart: npos + 1 wraps round to 0, so the
                     // substr would return the same text again and the loop would never end.
                     rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
                 }
                 return true;
             }));
    // Unlike --jobs and --budget, the run counts here and in --players start at 0, which the help
    // text gives as the way to have none.
    line.Add("--naive", {"N"},
             "check: naive runs per level, random taps on cars in view every 0.8 to 2.5 s (default "
             "200; 0: none)",
             Whole(o.checker.naiveRuns, 0, kMost, "--naive needs a whole number of runs from 0"));
    line.Add("--naive-log", {"FILE"},
             "check: one line per naive run (level, run, won, moves, crashes, taps, time), for tuning",
             Text(o.checker.naiveLog, "--naive-log needs a path"));
    line.Add("--players", {"N"},
             "check: runs per level of each model of the player panel (random points, eager, patient, "
             "junction reader; default 100; 0: none)",
             Whole(o.checker.playerRuns, 0, kMost, "--players needs a whole number of runs from 0"));
    line.Add("--player-log", {"FILE"},
             "check: one line per panel run (level, model, run, won, moves, crashes, taps, time), for "
             "tuning",
             Text(o.checker.playerLog, "--player-log needs a path"));
}

/// The outside player, the screenshot and the material quality.
void AddScreenshotOptions(platform::CommandLine& line, Options& o) {
    line.Add("--play-stdin", {},
             "headless: plays `--level N` (default 0) for a player outside the game: writes the "
             "level's state to standard output every `--observe K` frames and reads one command from "
             "standard input after each (see \"Playing from outside\")",
             Set(o.playStdin));
    line.Add("--observe", {"K"}, "play-stdin: frames between two states (default 10, 1 to 36000)",
             Whole(o.observe, 1, 36000, "--observe needs a whole number of frames from 1 to 36000"));
    line.Add("--screenshot", {"FILE"},
             "renders offscreen (no display needed: surfaceless EGL) and writes a PNG; exits 1 and "
             "writes nothing when the scene is missing or the `--level` asked for did not start",
             Text(o.screenshot, "--screenshot needs a file name"));
    line.Add("--time", {"SECONDS"}, "screenshot: game time run before the picture is taken (default 0)",
             Checked("--time needs a number of seconds from 0 to 3600",
                     [&o](const std::string& v) { return ParseSeconds(v, o.time); }));
    line.Add("--size", {"WxH"}, "screenshot and window: size in pixels (default 540x960)",
             Checked("--size needs WIDTHxHEIGHT in pixels, each from 16 to 8192", [&o](const std::string& v) {
                 const std::size_t x = v.find('x');
                 const std::string_view text = v;
                 // The test for npos must come first, because x + 1 would wrap to 0 without an
                 // 'x'. For "540x960" x is 3, so the pieces are "540" and "960". Only the first
                 // 'x' splits: "540x960x2" leaves "960x2", which ParseNumber refuses. The limits
                 // are tested last, once both numbers have been read.
                 return x != std::string::npos && ParseNumber(text.substr(0, x), o.width) &&
                        ParseNumber(text.substr(x + 1), o.height) && o.width >= 16 && o.height >= 16 &&
                        o.width <= 8192 && o.height <= 8192;
             }));
    line.Add("--window-screenshot", {"FILE"},
             "window: writes the window's picture to FILE after `--time` seconds and closes (exits 1 "
             "when it cannot write it)",
             Text(o.windowScreenshot, "--window-screenshot needs a file name"));
    // The bar in the value's name carries a backslash because a bare one would end the cell in a
    // Markdown table.
    line.Add("--quality", {"high\\|low"},
             "window, screenshot and headless game: material quality for this run, over the one chosen "
             "in the settings (which stays stored as it was). `high` (the default) draws the materials "
             "as the content build set them up; `low` sets each drawn material up again with the "
             "shader's feature manager within a budget of 130, so specular and rough lighting fall "
             "back to Lambert and reflections and normal maps are dropped. Headless, `--verbose` "
             "prints one line with the quality in use, where it came from and, for low, how many "
             "materials were set up for it",
             Checked("--quality needs high or low", [&o](const std::string& v) {
                 if (v != "high" && v != "low") return false;
                 // Storing false for "high" is not the same as leaving the field unset: the
                 // optional now holds a value, and that is what makes the choice override the
                 // stored one in SceneSetup::UseQuality.
                 o.lowQuality = v == "low";
                 return true;
             }));
}

/// Every option of the executable, bound to `o`: the one description the parser, --help
/// and the README's table come from.
platform::CommandLine Table(Options& o) {
    // The table returned holds references into o, so it must not be used after o is gone. A new
    // option goes into one of the four functions below and thereby reaches parsing and both
    // listings.
    platform::CommandLine line;
    AddGeneralOptions(line, o);
    AddHeadlessOptions(line, o);
    AddCheckerOptions(line, o);
    AddScreenshotOptions(line, o);
    return line;
}

}  // namespace

std::string UsageText() {
    // Table needs an Options to bind its handlers to, and a named one, since it takes a non-const
    // reference. No field of it is read here.
    Options unused;
    return "usage: crashroads [options]\n" + Table(unused).HelpText() +
           "With no mode, the game opens in a window. Controls: click (or tap) cars and buttons;\n"
           "drag or turn the mouse wheel to scroll the level list; Escape pauses a level (resume,\n"
           "restart, menu), closes the skins screen and the settings, and resumes from the pause;\n"
           "F12 saves a screenshot of the level to Screenshots/ beside the data folder.\n";
}

std::string OptionsTable() {
    Options unused;
    // The row for running without options is written by hand, as it has no entry in the table; the
    // generated rows follow it under the same two-column header.
    return "| option | what it does |\n"
           "|---|---|\n"
           "| (none) | opens the game (`--scene`, default `scenes/Game.json` under `--content`) on the level menu in a "
           "540 × 960 window (`--size` picks another; resizable to any shape, which the game fills: see \"Any "
           "screen\"); logs every line to `crashroads.log` in the data folder; where there is no display it says so in "
           "one line and names the headless commands |\n" +
           Table(unused).MarkdownRows();
}

// The table lasts only for this call, while the values land in the caller's options. An option
// that is not given leaves its field as the caller passed it, normally at its default.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    return Table(options).Parse(argc, argv, error);
}

}  // namespace app
