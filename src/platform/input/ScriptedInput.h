#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/InputSource.h"

namespace platform {

/// Input for headless runs and tests: taps at screen points and key presses at given
/// frames or times, fed through the same path as a window's input.
/// - At frame N: in the frame whose Time::frameCount() is N (the first frame is 1).
/// - At a game or real time t: in the first frame that starts at or after t, that is
///   whose clock read t or more before it advanced. Game-time actions wait while the
///   game is frozen; real-time ones do not.
/// A tap presses in its frame, holds for `holdFrames` frames and releases in the
/// frame after. Actions due in the same frame happen in the order they were added.
class ScriptedInput : public InputSource {
public:
    enum class Clock { Frame, GameTime, RealTime };

    void Tap(Clock clock, double at, glm::vec2 point, int holdFrames = 1);
    void TapAtFrame(int frame, glm::vec2 point, int holdFrames = 1) { Tap(Clock::Frame, frame, point, holdFrames); }
    void TapAtTime(double gameSeconds, glm::vec2 point, int holdFrames = 1) {
        Tap(Clock::GameTime, gameSeconds, point, holdFrames);
    }
    void PressKey(Clock clock, double at, Key key);
    void PressKeyAtFrame(int frame, Key key) { PressKey(Clock::Frame, frame, key); }

    /// Every scripted action has happened (and every tap has been released).
    bool finished() const;
    std::size_t actionCount() const { return actions.size(); }

    void Poll(InputEvents& events) override;

private:
    struct Action {
        Clock clock;
        double at;
        bool isKey;
        Key key;
        glm::vec2 point;
        int holdFrames;
        int heldFor = 0;  // frames held so far
        enum class Phase { Waiting, Held, Done } phase = Phase::Waiting;
    };
    static bool Due(const Action& action);

    std::vector<Action> actions;
};

}  // namespace platform
