/*
 * Turns presses into numbered taps and back again. The recorder stores each point as a share of
 * the game's box, and playback scales it to the current screen, so the two sizes may differ.
 */
#include "app/web/SolutionTaps.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Screen.h"
#include "platform/input/Input.h"

namespace app {

void SolutionRecorder::Start(int level, std::uint64_t seed) {
    recording = true;
    link = SolutionLink();
    link.level = level;
    link.seed = seed;
}

void SolutionRecorder::Press(const LevelClock& clock, float x, float y, int width, int height) {
    if (!recording || !clock.running || width <= 0 || height <= 0) return;
    // Past a limit the whole recording ends, since a link lacking one tap would play a different
    // game.
    if (static_cast<int>(link.taps.size()) >= SolutionLink::mostTaps || clock.frame > SolutionLink::lastFrame) {
        Drop();
        return;
    }
    // A press at x 225 in a box 900 wide stores a quarter of pointScale; points outside the box
    // are clamped to its edge.
    auto share = [](float value, int size) {
        const double scaled = std::round(static_cast<double>(value) / size * SolutionLink::pointScale);
        return static_cast<int>(std::clamp(scaled, 0.0, static_cast<double>(SolutionLink::pointScale)));
    };
    link.taps.push_back({clock.frame, share(x, width), share(y, height)});
}

void SolutionInput::Poll(platform::InputEvents& events) {
    // A tap whose frame has passed is still played, so two taps in one frame come out in
    // successive polls.
    if (!clock.running || next >= link.taps.size() || clock.frame < link.taps[next].frame) return;
    const SolutionLink::Tap& tap = link.taps[next++];
    const glm::vec2 screen{static_cast<float>(tap.x) / SolutionLink::pointScale * platform::Screen::width(),
                           static_cast<float>(tap.y) / SolutionLink::pointScale * platform::Screen::height()};
    events.pointerPresses = 1;
    events.pointerReleases = 1;
    events.hasPosition = true;
    // Sources speak in window pixels: the game sits in a box of the canvas.
    events.pointerPosition = platform::Input::WindowPointOf(screen);
}

}  // namespace app
