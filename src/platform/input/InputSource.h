#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/Key.h"

namespace platform {

/// What an input source saw since its last poll.
struct InputEvents {
    /// Whether the primary pointer (left mouse button or first touch) is down now.
    bool pointerDown = false;
    /// Presses and releases since the last poll: a click shorter than a frame shows
    /// as one of each with `pointerDown` false.
    int pointerPresses = 0;
    int pointerReleases = 0;
    /// Screen pixels, origin bottom-left; leave unset when the source has no position.
    bool hasPosition = false;
    glm::vec2 pointerPosition{0, 0};
    /// Mouse wheel notches since the last poll; positive turns away from the player (up).
    float wheel = 0;
    std::vector<Key> keysPressed;
};

/// Where Input gets its state: the window backend, or a script in headless runs.
/// Polled once per frame, at its start. A window source pumps its event queue inside
/// Poll, so what happened before the frame is seen in that frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Fills `events` (fresh for each call) with what happened since the last poll.
    virtual void Poll(InputEvents& events) = 0;
};

}  // namespace platform
