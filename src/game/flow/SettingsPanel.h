#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class Node;
class Text;
}  // namespace platform

/// The menu's settings: switches for sound and haptics, kept in the save store and
/// applied from the start of every run, and a quit button where the run can end at
/// the player's wish (a desktop window; the button is hidden elsewhere).
class SettingsPanel : public platform::Component {
public:
    /// The panel; the component's own node stays active.
    platform::Ref<platform::Node> panel;
    platform::Ref<platform::Button> openButton;
    platform::Ref<platform::Button> closeButton;
    platform::Ref<platform::Button> soundButton;
    platform::Ref<platform::Text> soundText;
    platform::Ref<platform::Button> hapticsButton;
    platform::Ref<platform::Text> hapticsText;
    platform::Ref<platform::Button> quitButton;

    static constexpr const char* savePrefix = "settings";

    /// The stored switches; on when nothing is stored.
    static bool SoundOn();
    static bool HapticsOn();
    static void SetSoundOn(bool on);
    static void SetHapticsOn(bool on);
    /// Makes the audio and haptics follow the stored switches.
    static void ApplyStored();

    bool IsOpen() const;
    void Open();
    void Close();
    void ToggleSound();
    void ToggleHaptics();
    void Quit();

    void Awake() override;

private:
    /// The captions and the quit button's visibility, from the stored switches.
    void Refresh();
    static std::string Key(const char* name) { return std::string(savePrefix) + "." + name; }
};
