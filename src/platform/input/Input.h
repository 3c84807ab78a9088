#pragma once

#include <bitset>
#include <memory>

#include <glm/vec2.hpp>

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
    /// `key` went down in this frame.
    static bool KeyPressed(Key key);

    /// Installs the source polled each frame; null means no input at all.
    static void SetSource(std::shared_ptr<InputSource> source);
    static InputSource* source() { return current.get(); }

    /// Polls the source and replaces this frame's state. Called by the engine.
    static void BeginFrame();
    /// Forgets all state and the source.
    static void Reset();

private:
    static inline std::shared_ptr<InputSource> current;
    static inline bool pressed = false;
    static inline bool held = false;
    static inline bool released = false;
    static inline glm::vec2 position{0, 0};
    static inline std::bitset<keyCount> keys;
};

}  // namespace platform
