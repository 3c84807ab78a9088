#include "app/web/PlaybackInput.h"

namespace app {

void PlaybackInput::Poll(platform::InputEvents& events) {
    platform::InputEvents own;
    if (viewer) viewer->Poll(own);
    solution->Poll(events);
    events.keysPressed = own.keysPressed;
    // A frame of the solution's tap is the solution's alone.
    if (events.pointerPresses > 0) {
        holding = false;
        return;
    }
    if (own.pointerPresses > 0) holding = own.hasPosition && onButton && onButton(own.pointerPosition);
    if (holding) {
        // The viewer's press on a button, down to its release.
        events = own;
        holding = own.pointerDown;
        return;
    }
    // The pointer's place still lights the buttons under it; its presses go nowhere.
    if (own.hasPosition) {
        events.hasPosition = true;
        events.pointerPosition = own.pointerPosition;
    }
}

}  // namespace app
