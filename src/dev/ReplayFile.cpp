/*
 * Turns a recorded play into text and back. Read goes line by line: the first word picks the
 * entry, its values are checked at once, and whatever needs several entries waits until the last
 * line is in, so entries may come in any order. Text writes the same entries in a form Read takes
 * back, and Write passes that text to AtomicFile. When Read fails after opening the file, the
 * object is left part-filled and should not be used.
 */
#include "dev/ReplayFile.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "dev/LineReader.h"
#include "platform/core/Printable.h"
#include "platform/core/AtomicFile.h"

namespace dev {

bool ReplayFile::Read(const std::string& path, std::string& error) {
    LineReader reader;
    if (!reader.Open(path, "replay file", error)) return false;
    *this = ReplayFile{};
    // The seed has no flag here: a file without one is accepted and keeps the default seed of 1.
    bool haveScene = false, haveLevel = false, haveSize = false, haveExpect = false;
    // Where each tap was read, for the screen check once the size is known.
    std::vector<int> tapLines;
    std::string line;
    while (reader.Next(line)) {
        const int number = reader.number();
        auto fail = [&](const std::string& what) {
            error = path + ":" + std::to_string(number) + ": " + what;
            return false;
        };
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string key;
        in >> key;
        // A repeated entry replaces the earlier value, while each 'tap' line adds one more tap.
        if (key == "scene") {
            // The name is a single word, so a path with a space is refused: "my level.json" stores
            // "my" and then fails below on the leftover "level.json".
            if (!(in >> scene)) return fail("'scene' needs a scene file");
            haveScene = true;
        } else if (key == "level") {
            if (!(in >> level) || level < 0) return fail("'level' needs a level index from 0");
            haveLevel = true;
        } else if (key == "seed") {
            // Digits only: a stream would read "-1" as the largest seed.
            std::string text;
            in >> text;
            // The whole word must be used up: "12x" stops at the x and is refused, and
            // 18446744073709551616 is one past the range and comes back with an error code.
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size())
                return fail("'seed' needs a whole number from 0 to 18446744073709551615, not " + platform::Quoted(text));
        } else if (key == "size") {
            char x = 0;
            // For "540x960" the first number stops at the x, the char takes it and the second
            // number takes 960. A capital X is refused.
            if (!(in >> width >> x >> height) || x != 'x' || width < 16 || height < 16)
                return fail("'size' needs WIDTHxHEIGHT in pixels");
            haveSize = true;
        } else if (key == "expect") {
            std::string result, movesKey, crashesKey, timeKey, timeText;
            if (!(in >> result >> movesKey >> expectMoves >> crashesKey >> expectCrashes >> timeKey >> timeText) ||
                (result != "win" && result != "loss") || movesKey != "moves" || crashesKey != "crashes" ||
                timeKey != "time" || expectMoves < 0 || expectCrashes < 0)
                return fail("'expect' needs 'win' or 'loss', then 'moves N crashes N time SECONDS'");
            // A level's time, like a tap's: anything else could not even be written back.
            char* end = nullptr;
            // strtod stops at the first character it can't use, so comparing `end` with the end of
            // the text refuses "4.35s". It also reads "nan" and "inf", which isfinite turns away.
            expectTime = std::strtod(timeText.c_str(), &end);
            if (end != timeText.c_str() + timeText.size() || !std::isfinite(expectTime) || expectTime < 0 ||
                expectTime > TapScript::kLongestLevel)
                return fail("'expect' time " + platform::Quoted(timeText) + " is not a time from 0 to " +
                            std::to_string(static_cast<int>(TapScript::kLongestLevel)) + " seconds");
            expectWin = result == "win";
            haveExpect = true;
        } else if (key == "tap") {
            std::string text;
            TapScript::Tap tap;
            std::string why;
            if (!(in >> text)) return fail("'tap' needs T:X,Y (seconds from the level's start, screen pixels)");
            if (!TapScript::Parse(text, tap, why)) return fail(why);
            // Parse also accepts T:CARNAME, but Text writes nothing of a tap but its time and
            // point, so a car's name would be lost on writing.
            if (!tap.car.empty())
                return fail("'tap' needs T:X,Y (seconds from the level's start, screen pixels), not " + platform::Quoted(text));
            taps.push_back(tap);
            tapLines.push_back(number);
        } else {
            return fail("unknown entry " + platform::Quoted(key));
        }
        std::string rest;
        if (in >> rest) return fail("unexpected " + platform::Quoted(rest) + " after the " + platform::Quoted(key) + " entry");
    }
    // Asked before the missing entries, so a file given up at a long line is reported for that
    // line and not for an entry that may follow it.
    if (reader.tooLong()) {
        error = path + ":" + std::to_string(reader.number()) + ": line longer than " +
                std::to_string(LineReader::kLongestLine) + " characters";
        return false;
    }
    const char* missing = !haveScene ? "scene" : !haveLevel ? "level" : !haveSize ? "size" : !haveExpect ? "expect" : nullptr;
    if (missing) {
        error = path + ": no " + platform::Quoted(missing) + " entry";
        return false;
    }
    // Only now is the size sure to be known, as a tap may stand above the 'size' line. tapLines[i]
    // is the line of taps[i], so the two lists must grow together.
    for (std::size_t i = 0; i < taps.size(); ++i)
        if (!TapScript::OnScreen(taps[i], width, height)) {
            error = path + ":" + std::to_string(tapLines[i]) + ": " + TapScript::OffScreenError(taps[i], width, height);
            return false;
        }
    return true;
}

namespace {

// printf into a string as long as it needs: a line cut short would not read back.
template <class... Args>
std::string Format(const char* format, Args... args) {
    // The first call only measures. "tap 1.2420:270.50,480.25" with its newline gives 25, so 26
    // bytes are reserved for the closing zero, which pop_back then removes.
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length <= 0) return {};
    std::string out(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, args...);
    out.pop_back();
    return out;
}

}  // namespace

std::string ReplayFile::Text() const {
    std::string text = "# crashroads replay: play it with crashroads --headless --replay FILE\n";
    text += "scene " + scene + "\n";
    text += "level " + std::to_string(level) + "\n";
    text += "seed " + std::to_string(seed) + "\n";
    text += "size " + std::to_string(width) + "x" + std::to_string(height) + "\n";
    // Times and points are rounded here, so a replay read back can differ slightly from the one in
    // memory: 4.3512 seconds returns as 4.351.
    text += Format("expect %s moves %d crashes %d time %.3f\n", expectWin ? "win" : "loss", expectMoves, expectCrashes,
                   expectTime);
    for (const TapScript::Tap& tap : taps)
        text += Format("tap %.4f:%.2f,%.2f\n", tap.time, static_cast<double>(tap.point.x), static_cast<double>(tap.point.y));
    return text;
}

bool ReplayFile::Write(const std::string& path, std::string& error) const {
    if (!platform::AtomicFile::Write(path, Text(), error)) {
        error = "the replay file: " + error;
        return false;
    }
    return true;
}

}  // namespace dev
