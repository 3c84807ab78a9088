#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/InputSource.h"

namespace app {

/// Scripted taps of a headless run, fed through the same input path as a window's.
/// A tap is due in the first frame that starts at or after its game time; it lands
/// on a screen point, or on the screen point over a named car as it stands then.
class TapScript : public platform::InputSource {
public:
    struct Tap {
        double time = 0;
        /// Empty: tap at `point`.
        std::string car;
        glm::vec2 point{0, 0};
    };

    /// Reads "T:X,Y" (seconds, screen pixels) or "T:CARNAME"; false with `error` set
    /// when the text is neither.
    static bool Parse(const std::string& text, Tap& tap, std::string& error);
    /// Reads a file of taps, one per line in the same form; blank lines and lines
    /// starting with '#' are skipped. Errors name the file and line.
    static bool ParseFile(const std::string& path, std::vector<Tap>& taps, std::string& error);

    void Add(const Tap& tap) { taps.push_back(tap); }
    /// Adds the taps of `texts` and of `file` (none when empty); on the first bad one
    /// adds nothing and returns false with `error` set.
    bool AddAll(const std::vector<std::string>& texts, const std::string& file, std::string& error);
    bool empty() const { return taps.empty(); }
    /// Taps not yet played.
    bool pending() const { return next < taps.size(); }

    void Poll(platform::InputEvents& events) override;

    /// Seconds added to every tap's time: a replay's taps count from the level's start.
    double timeOffset = 0;

    /// The point the last tap went to, and what it aimed at, for the run's report.
    std::string lastTapDescription;

private:
    std::vector<Tap> taps;
    std::size_t next = 0;
};

}  // namespace app
