#pragma once

namespace platform {
class Button;
class Scene;
}  // namespace platform

namespace frontend {

/// Sends each new press of the primary pointer to the interface: the button under
/// it is clicked through UiRaycaster::Click. Every run mode calls it from the
/// engine's `pollInput` hook (after Input has been refreshed), so window clicks and
/// scripted taps take the same path.
class UiClickRouter {
public:
    /// The button clicked in this frame, or null.
    static platform::Button* Route(const platform::Scene& scene);
};

}  // namespace frontend
