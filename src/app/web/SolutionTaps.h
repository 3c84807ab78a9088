#pragma once

#include <memory>
#include <string>

#include "app/SolutionLink.h"
#include "platform/input/InputSource.h"

namespace app {

/// Counts the frames of the level in play: frame 1 is the first frame after the one
/// that made the level. Taps are recorded and played back by these numbers, so a
/// solution replays exactly under the fixed frame time whatever the display's rate.
struct LevelClock {
    bool running = false;
    int frame = 0;
    void Start() { running = true, frame = 0; }
    void Stop() { running = false; }
    void Tick() {
        if (running) ++frame;
    }
};

/// The player's taps in the level in play, as a solution link.
class SolutionRecorder {
public:
    void Start(int level, std::uint64_t seed);
    /// A press in the level, at a point of the game's screen (pixels from the
    /// bottom-left of the `width` × `height` box).
    void Press(const LevelClock& clock, float x, float y, int width, int height);
    /// The recording is no solution any more (too many taps, or the level left).
    void Drop() { recording = false; }
    bool recording = false;
    SolutionLink link;
};

/// Plays a link's taps in their frames, one tap (a press and its release) per frame,
/// in the game's box, in place of the player's own input.
class SolutionInput : public platform::InputSource {
public:
    SolutionInput(SolutionLink solution, const LevelClock& levelClock) : link(std::move(solution)), clock(levelClock) {}
    void Poll(platform::InputEvents& events) override;
    bool finished() const { return next >= link.taps.size(); }

private:
    SolutionLink link;
    const LevelClock& clock;
    std::size_t next = 0;
};

}  // namespace app
