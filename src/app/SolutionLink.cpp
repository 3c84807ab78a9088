/*
 * Converts a solution to link text and back. Text writes the fields as they are; Read splits on
 * '-', then '_', then '.', and checks each number's range before accepting it. Read fills a
 * separate object and replaces this one only at the end, so a refused link changes nothing.
 */
#include "app/SolutionLink.h"

#include <charconv>
#include <cstdio>

namespace app {

namespace {

/// Splits on `separator`, keeping empty parts.
std::vector<std::string> Split(const std::string& text, char separator) {
    // There is at least one part: empty text gives one empty string, and "a--b" gives "a", "" and
    // "b".
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

/// A whole number in `base` from `low` to `high`, and nothing else.
template <typename T>
bool ReadNumber(const std::string& text, T low, T high, T& value, int base = 10) {
    // Twenty characters hold the largest 64-bit value in decimal. Comparing `at` with the end
    // refuses trailing characters, as in "12x".
    if (text.empty() || text.size() > 20) return false;
    const char* end = text.data() + text.size();
    const auto [at, problem] = std::from_chars(text.data(), end, value, base);
    return problem == std::errc() && at == end && value >= low && value <= high;
}

}  // namespace

// Level 2, seed 26 and taps (90, 5000, 2500) and (150, 10000, 0) give
// "1-2-1a-90.5000.2500_150.10000.0".
std::string SolutionLink::Text() const {
    char head[64];
    std::snprintf(head, sizeof head, "%d-%d-%llx-", version, level, static_cast<unsigned long long>(seed));
    std::string text = head;
    for (std::size_t i = 0; i < taps.size(); ++i) {
        char tap[48];
        std::snprintf(tap, sizeof tap, "%s%d.%d.%d", i ? "_" : "", taps[i].frame, taps[i].x, taps[i].y);
        text += tap;
    }
    return text;
}

bool SolutionLink::Read(const std::string& text, std::string& error) {
    // Checked before any splitting. The longest link within the other limits has 27 characters of
    // head and 200 taps of 17 with 199 separators, 3626 in all.
    if (text.size() > longestText) {
        error = "the link is longer than any solution";
        return false;
    }
    const std::vector<std::string> parts = Split(text, '-');
    int readVersion = 0;
    // A negative number cannot get through: its minus sign splits off a fifth part.
    if (parts.size() != 4 || !ReadNumber(parts[0], 0, 1000, readVersion)) {
        error = "the link is not a solution link";
        return false;
    }
    if (readVersion != version) {
        error = "the link is from another version of the game";
        return false;
    }
    SolutionLink read;
    if (!ReadNumber(parts[1], 0, 1 << 20, read.level)) {
        error = "the link names no level";
        return false;
    }
    if (!ReadNumber<std::uint64_t>(parts[2], 0, UINT64_MAX, read.seed, 16)) {
        error = "the link's seed is not a number";
        return false;
    }
    // A link needs at least one tap, since an empty last part still yields one empty text, which
    // fails the three-field check.
    const std::vector<std::string> tapTexts = Split(parts[3], '_');
    if (tapTexts.size() > static_cast<std::size_t>(mostTaps)) {
        error = "the link has more taps than a level allows";
        return false;
    }
    for (const std::string& tapText : tapTexts) {
        const std::vector<std::string> fields = Split(tapText, '.');
        Tap tap;
        if (fields.size() != 3 || !ReadNumber(fields[0], 0, lastFrame, tap.frame) ||
            !ReadNumber(fields[1], 0, pointScale, tap.x) || !ReadNumber(fields[2], 0, pointScale, tap.y)) {
            error = "tap '" + tapText.substr(0, 40) + "' is not a tap on the screen within the level's time";
            return false;
        }
        // Equal frames are allowed: after a tap at frame 90, another at 90 passes and one at 89 is
        // refused.
        if (!read.taps.empty() && tap.frame < read.taps.back().frame) {
            error = "the link's taps are out of order";
            return false;
        }
        read.taps.push_back(tap);
    }
    *this = std::move(read);
    return true;
}

}  // namespace app
