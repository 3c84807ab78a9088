#pragma once

#include <cstdio>
#include <map>
#include <string>

namespace platform {
class Scene;
}

namespace dev {

/// Prints, frame by frame, what the cars of a scene did: set off, braked, stopped,
/// were held by a junction, were tapped or triggered, changed slots. One line per
/// change, prefixed with the frame and the game time.
class DrivingReport {
public:
    explicit DrivingReport(std::FILE* theOut) : out(theOut) {}

    /// Compares every car with the last frame and prints the differences.
    void Frame(const platform::Scene& scene);
    /// A line of its own (a tap, a log line), with the frame prefix.
    void Note(const std::string& text);

private:
    struct State {
        bool moving = false;
        bool braking = false;
        bool held = false;
        bool triggered = false;
        bool tappedForSpeed = false;
        bool tappedForStop = false;
        std::string slot;
    };

    std::FILE* out;
    std::map<int, State> cars;  // by instance id
};

}  // namespace dev
