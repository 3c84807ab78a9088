/*
 * Turns what the installed source reports into one snapshot per frame, which BeginFrame replaces
 * and readers share until the next; only the pointer position carries over when none is reported.
 */
#include "platform/input/Input.h"

#include "platform/core/Statics.h"

namespace platform {

namespace {
StaticReset reset([] { Input::Reset(); });
}

bool Input::KeyPressed(Key key) {
    const int index = static_cast<int>(key);
    return index >= 0 && index < keyCount && keys.test(static_cast<std::size_t>(index));
}

void Input::SetSource(std::shared_ptr<InputSource> source) { current = std::move(source); }

void Input::BeginFrame() {
    InputEvents events;
    // With no source the pointer reads as up, which releases a held one.
    if (current && !suspended) current->Poll(events);
    // Kept before `held` is overwritten, since a change between frames counts as a press or
    // release even if the source counted none. A click within one frame sets both with `held`
    // false.
    const bool wasHeld = held;
    held = events.pointerDown;
    pressed = events.pointerPresses > 0 || (held && !wasHeld);
    released = events.pointerReleases > 0 || (!held && wasHeld);
    pressTaken = false;
    if (events.hasPosition) position = Screen::layout().ToScreen(events.pointerPosition);
    wheelNotches = events.wheel;
    keys.reset();
    for (Key key : events.keysPressed) {
        const int index = static_cast<int>(key);
        // The range check matters because bitset::set throws on an index out of range.
        if (index >= 0 && index < keyCount) keys.set(static_cast<std::size_t>(index));
    }
}

void Input::Reset() {
    current.reset();
    suspended = false;
    pressed = held = released = pressTaken = false;
    position = {0, 0};
    wheelNotches = 0;
    keys.reset();
}

}  // namespace platform
