#pragma once

#include <bitset>
#include <memory>

#include <glm/vec2.hpp>

#include "platform/core/Screen.h"
#include "platform/input/InputSource.h"

namespace platform {

/// The player's input as of this frame: the primary pointer (left mouse button or
/// first touch) and the keys. Refreshed once per frame at its start (Engine::Frame,
/// step 1), so every reader in one frame sees the same state.
class Input {
public:
    /// The pointer went down in this frame.
    static bool PointerPressed() { return pressed; }
    /// The pointer is down.
    static bool PointerHeld() { return held; }
    /// The pointer went up in this frame.
    static bool PointerReleased() { return released; }
    /// Last known pointer position in screen pixels, origin bottom-left.
    static glm::vec2 pointerPosition() { return position; }
    /// Mouse wheel notches turned in this frame; positive is up (away from the player).
    static float wheel() { return wheelNotches; }
    /// `key` went down in this frame.
    static bool KeyPressed(Key key);

    /// The interface took this frame's press (it landed on a button): what lies under
    /// the button must not take it too, even when the click closed the button's panel
    /// before the game looked. Cleared at the start of every frame.
    static void TakePointerPress() { pressTaken = pressed; }
    static bool PointerPressTaken() { return pressTaken; }

    /// While suspended the source is not polled (its events wait) and every frame
    /// reads as no input: frames the game runs on its own take no player input.
    static void SetSuspended(bool value) { suspended = value; }
    static bool isSuspended() { return suspended; }

    /// Installs the source polled each frame; null means no input at all.
    static void SetSource(std::shared_ptr<InputSource> source);
    static InputSource* source() { return current.get(); }
    /// Sources report surface pixels, read through Screen::layout() as screen points
    /// (outside the play area where the surface is wider than it).
    /// The window point that reads as `screenPoint` (for sources that aim at the game).
    static glm::vec2 WindowPointOf(glm::vec2 screenPoint) { return Screen::layout().ToWindow(screenPoint); }

    /// Polls the source and replaces this frame's state. Called by the engine.
    static void BeginFrame();
    /// Forgets all state and the source.
    static void Reset();

private:
    static inline std::shared_ptr<InputSource> current;
    static inline bool suspended = false;
    static inline bool pressed = false;
    static inline bool held = false;
    static inline bool released = false;
    static inline bool pressTaken = false;
    static inline glm::vec2 position{0, 0};
    static inline float wheelNotches = 0;
    static inline std::bitset<keyCount> keys;
};

}  // namespace platform
