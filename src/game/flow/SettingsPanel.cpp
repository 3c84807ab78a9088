#include "game/flow/SettingsPanel.h"

#include "game/economy/SaveService.h"
#include "game/services/HapticService.h"
#include "platform/audio/Audio.h"
#include "platform/core/Node.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

bool SettingsPanel::SoundOn() { return SaveService::Get<bool>(Key("Sound"), true); }

bool SettingsPanel::HapticsOn() { return SaveService::Get<bool>(Key("Haptics"), true); }

void SettingsPanel::SetSoundOn(bool on) {
    SaveService::Set<bool>(Key("Sound"), on);
    ApplyStored();
}

void SettingsPanel::SetHapticsOn(bool on) {
    SaveService::Set<bool>(Key("Haptics"), on);
    ApplyStored();
}

void SettingsPanel::ApplyStored() {
    platform::Audio::SetMasterVolume(SoundOn() ? 1.0f : 0.0f);
    HapticService::enabled = HapticsOn();
}

bool SettingsPanel::IsOpen() const { return panel && panel->activeSelf(); }

void SettingsPanel::Open() {
    if (!panel) return;
    Refresh();
    panel->SetActive(true);
}

void SettingsPanel::Close() {
    if (panel) panel->SetActive(false);
}

void SettingsPanel::ToggleSound() {
    SetSoundOn(!SoundOn());
    Refresh();
}

void SettingsPanel::ToggleHaptics() {
    SetHapticsOn(!HapticsOn());
    Refresh();
}

void SettingsPanel::Quit() { platform::Application::Quit(); }

void SettingsPanel::Refresh() {
    // A switch that is off reads so and greys out, still pressable.
    const platform::Color off(0.5f, 0.5f, 0.55f, 1);
    if (soundText) soundText->text = SoundOn() ? "SOUND: ON" : "SOUND: OFF";
    if (soundButton) soundButton->normalColor = SoundOn() ? platform::Color::white() : off;
    if (hapticsText) hapticsText->text = HapticsOn() ? "HAPTICS: ON" : "HAPTICS: OFF";
    if (hapticsButton) hapticsButton->normalColor = HapticsOn() ? platform::Color::white() : off;
    if (quitButton) quitButton->node().SetActive(platform::Application::canQuit());
}

void SettingsPanel::Awake() {
    ApplyStored();
    Refresh();
    if (panel) panel->SetActive(false);
    platform::Ref<SettingsPanel> self(this);
    auto wire = [self](const platform::Ref<platform::Button>& button, void (SettingsPanel::*operation)()) {
        if (!button) return;
        button->onClick.AddListener([self, operation] {
            if (SettingsPanel* settings = self.get()) (settings->*operation)();
        });
    };
    wire(openButton, &SettingsPanel::Open);
    wire(closeButton, &SettingsPanel::Close);
    wire(soundButton, &SettingsPanel::ToggleSound);
    wire(hapticsButton, &SettingsPanel::ToggleHaptics);
    wire(quitButton, &SettingsPanel::Quit);
}
