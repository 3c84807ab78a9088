#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/InputSource.h"

namespace dev {

/// Scripted taps of a headless run, fed through the same input path as a window's.
/// A tap is due in the first frame that starts at or after its real time; it lands
/// on a screen point, or on the screen point over a named car as it stands then.
class TapScript : public platform::InputSource {
public:
    struct Tap {
        double time = 0;
        /// Empty: tap at `point`.
        std::string car;
        glm::vec2 point{0, 0};
    };

    /// Seconds a level may run before it counts as stuck; no tap comes later than this.
    static constexpr double kLongestLevel = 300;

    /// Reads "T:X,Y" (seconds, screen pixels) or "T:CARNAME"; false with `error` naming
    /// the bad value when the text is neither, or T is not a time from 0 to
    /// kLongestLevel, or X or Y is not a finite number.
    static bool Parse(const std::string& text, Tap& tap, std::string& error);
    /// Whether a point tap lands on a screen of `width` x `height` pixels (edges included).
    static bool OnScreen(const Tap& tap, int width, int height);
    /// "point (X, Y) is off the WxH screen", for the error of a tap that is not OnScreen.
    static std::string OffScreenError(const Tap& tap, int width, int height);
    /// Reads a file of taps, one per line in the same form; blank lines and lines
    /// starting with '#' are skipped. Point taps must lie on a `width` x `height`
    /// screen. Errors name the file, the line and the value.
    static bool ParseFile(const std::string& path, int width, int height, std::vector<Tap>& taps,
                          std::string& error);

    void Add(const Tap& tap) {
        taps.push_back(tap);
        sorted = false;
    }
    /// Adds the taps of `texts` and of `file` (none when empty), whose points must lie in
    /// the `width` x `height` window; on the first bad one adds nothing and returns false
    /// with `error` set.
    bool AddAll(const std::vector<std::string>& texts, const std::string& file, int width, int height,
                std::string& error);
    bool empty() const { return taps.empty(); }
    /// Taps not yet played.
    bool pending() const { return next < taps.size(); }

    void Poll(platform::InputEvents& events) override;

    /// Seconds added to every tap's time: a replay's taps count from the level's start.
    double timeOffset = 0;

    /// The point the last tap went to, and what it aimed at, for the run's report.
    std::string lastTapDescription;
    /// Taps that named a car the scene did not have when they came due (each said on
    /// stderr as it happened); a run with any fails.
    int missedCars = 0;

private:
    std::vector<Tap> taps;
    bool sorted = false;
    std::size_t next = 0;
};

}  // namespace dev
