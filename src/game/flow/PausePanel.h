#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class Node;
}  // namespace platform

class UIManager;

/// The pause panel of a level: Escape or the game screen's pause button opens it
/// over a running level, and the game holds still (game time stops, taps are
/// blocked, the out-of-moves check waits) until the player resumes, restarts the
/// level or leaves for the menu. It does not open over the menu or once the level
/// has ended: the end screens have their own buttons.
class PausePanel : public platform::Component {
public:
    /// The panel shown while paused; the component's own node stays active.
    platform::Ref<platform::Node> panel;
    platform::Ref<platform::Button> resumeButton;
    platform::Ref<platform::Button> restartButton;
    /// Also the game flow's `menu` button, which runs UIManager::Menu.
    platform::Ref<platform::Button> menuButton;
    platform::Ref<UIManager> flow;

    bool IsOpen() const;
    /// Whether a level is running that a pause would hold: not on the menu, not ended.
    bool CanOpen() const;
    /// Shows the panel and holds the level; false (nothing done) when CanOpen is false.
    bool Open();
    /// Hides the panel and lets the level run on.
    void Resume();
    /// Hides the panel and starts the level again.
    void Restart();
    /// Hides the panel as the menu button leaves the level (the flow opens the menu).
    void Leave();

    void Awake() override;

private:
    /// Hides the panel; gives back the time scale held when resuming, else lets time
    /// run; gives back the taps unless the menu has taken over (it keeps them blocked).
    void Close(bool resume);

    float heldTimeScale = 1;
    bool heldInputsBlocked = false;
};
