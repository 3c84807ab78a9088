#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class CustomizationManager;
class PausePanel;
class SettingsPanel;
class UIManager;

/// What Escape does, one step back from what is on top:
/// the skins screen or the settings panel closes; an open pause panel resumes the
/// level; a running level opens the pause panel. On the menu, and from the moment a
/// level is won or lost until its end screen is left through its own buttons,
/// Escape does nothing, so no level can start behind the menu.
class EscapeKey : public platform::Component {
public:
    enum class Action { None, ClosedSkins, ClosedSettings, Resumed, Paused };

    platform::Ref<UIManager> flow;
    platform::Ref<PausePanel> pausePanel;
    platform::Ref<SettingsPanel> settingsPanel;
    platform::Ref<CustomizationManager> customizationManager;

    /// One press of Escape; what it did.
    Action Press();

    void Update() override;
};
