/*
 * Plays back a list of taps and key presses as input events. Each poll moves actions through their
 * phases: a key goes from Waiting straight to Done, while a tap passes through Held. Due decides
 * the start from the Time clocks, so polling must come before the clock advances.
 */
#include "platform/input/ScriptedInput.h"

#include "platform/core/Time.h"

namespace platform {

void ScriptedInput::Tap(Clock clock, double at, glm::vec2 point, int holdFrames) {
    // A hold below 1 is raised to 1, so a tap is down for at least one frame.
    actions.push_back(Action{clock, at, false, Key::A, point, holdFrames < 1 ? 1 : holdFrames});
}

void ScriptedInput::PressKey(Clock clock, double at, Key key) {
    actions.push_back(Action{clock, at, true, key, {0, 0}, 0});
}

bool ScriptedInput::finished() const {
    for (const auto& a : actions)
        if (a.phase != Action::Phase::Done) return false;
    return true;
}

bool ScriptedInput::Due(const Action& action) {
    // Polled before the clock advances: the frame about to run is frameCount() + 1
    // and starts at the current time.
    switch (action.clock) {
        // An action for frame 1 is due while the count is still 0. Comparing with >= lets a late
        // one still run.
        case Clock::Frame: return Time::frameCount() + 1 >= action.at;
        // The tolerance absorbs rounding in the summed clock, which could otherwise delay the
        // action by a frame.
        case Clock::GameTime: return Time::timeAsDouble() >= action.at - 1e-9;
        case Clock::RealTime: return Time::unscaledTimeAsDouble() >= action.at - 1e-9;
    }
    return false;
}

void ScriptedInput::Poll(InputEvents& events) {
    // Releases first, so that a tap starting in the same frame sets the position.
    for (auto& a : actions) {
        if (a.phase != Action::Phase::Held) continue;
        // With holdFrames 2, the pressing poll sets heldFor to 1, the next raises it to 2 and the
        // third releases.
        if (a.heldFor >= a.holdFrames) {
            a.phase = Action::Phase::Done;
            ++events.pointerReleases;
            events.hasPosition = true;
            events.pointerPosition = a.point;
        } else {
            ++a.heldFor;
            events.pointerDown = true;
        }
    }
    for (auto& a : actions) {
        if (a.phase != Action::Phase::Waiting || !Due(a)) continue;
        if (a.isKey) {
            events.keysPressed.push_back(a.key);
            a.phase = Action::Phase::Done;
            continue;
        }
        a.phase = Action::Phase::Held;
        a.heldFor = 1;
        ++events.pointerPresses;
        events.pointerDown = true;
        events.hasPosition = true;
        events.pointerPosition = a.point;
    }
}

}  // namespace platform
