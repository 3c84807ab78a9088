/*
 * Keeps the player's switches in the save store and passes them on to audio, haptics, analytics
 * and material quality. The static getters read the store on each call; the setters write it and,
 * where another system must hear of it, apply the change at once. The panel's buttons run the
 * toggles, which go through the setters and then redraw the labels. A quality set for the run wins
 * over the stored one until SetQuality is called.
 */
#include "game/flow/SettingsPanel.h"

#include <utility>

#include "game/economy/SaveService.h"
#include "game/flow/LevelMusic.h"
#include "game/services/HapticService.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Statics.h"
#include "platform/services/AnalyticsSdk.h"
#include "platform/services/Application.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {
// A stored quality that reads as neither has been said once this run.
bool unknownQualityTold = false;

// This state is static and not tied to one panel, so the default, the override and the warning
// flag are put back together.
platform::StaticReset reset([] {
    SettingsPanel::defaultQuality = MaterialQuality::Level::High;
    SettingsPanel::qualityForRun.reset();
    unknownQualityTold = false;
});
}  // namespace

// A switch that was never stored reads as on; reduced motion is the one that starts off.
bool SettingsPanel::SoundOn() { return SaveService::Get<bool>(Key("Sound"), true); }

bool SettingsPanel::MusicOn() { return SaveService::Get<bool>(Key("Music"), true); }

bool SettingsPanel::HapticsOn() { return SaveService::Get<bool>(Key("Haptics"), true); }

void SettingsPanel::SetSoundOn(bool on) {
    SaveService::Set<bool>(Key("Sound"), on);
    ApplyStored();
}

void SettingsPanel::SetMusicOn(bool on) {
    SaveService::Set<bool>(Key("Music"), on);
    // ApplyStored does not cover music: LevelMusic keeps its own copy of the switch and has to be
    // told. With no instance, its Awake reads the stored value later.
    if (LevelMusic* music = LevelMusic::Instance()) music->SwitchChanged();
}

void SettingsPanel::SetHapticsOn(bool on) {
    SaveService::Set<bool>(Key("Haptics"), on);
    ApplyStored();
}

bool SettingsPanel::ReduceMotionOn() { return SaveService::Get<bool>(Key("ReduceMotion"), false); }

// Stored only; it takes effect wherever ReduceMotionOn is next read.
void SettingsPanel::SetReduceMotion(bool on) { SaveService::Set<bool>(Key("ReduceMotion"), on); }

bool SettingsPanel::ShareDataOn() { return SaveService::Get<bool>(Key("ShareData"), true); }

void SettingsPanel::SetShareData(bool on) {
    SaveService::Set<bool>(Key("ShareData"), on);
    ApplyStored();
}

MaterialQuality::Level SettingsPanel::StoredQuality() {
    const std::string stored = SaveService::Get<std::string>(Key("Quality"), "");
    MaterialQuality::Level quality = defaultQuality;
    // The order of the tests matters: an empty text keeps the default quietly, and the exchange
    // runs only after a failed parse, so the first bad value sets the flag and warns while later
    // ones stay silent.
    if (!stored.empty() && !MaterialQuality::Parse(stored, quality) && !std::exchange(unknownQualityTold, true))
        platform::Log::Warning("Settings: unknown quality '" + stored + "', using " +
                               MaterialQuality::Name(defaultQuality));
    return quality;
}

// The argument of value_or is evaluated either way, so the stored text is read, and an unknown one
// reported, even while the override wins.
MaterialQuality::Level SettingsPanel::QualityInUse() { return qualityForRun.value_or(StoredQuality()); }

void SettingsPanel::SetQuality(MaterialQuality::Level quality) {
    SaveService::Set<std::string>(Key("Quality"), MaterialQuality::Name(quality));
    // Dropped before ApplyStored, which asks QualityInUse: an override left in place would hide
    // the choice just stored.
    qualityForRun.reset();
    ApplyStored();
}

void SettingsPanel::ApplyStored() {
    // The sound switch works on the master volume, so music falls silent too although its loop
    // keeps running.
    platform::Audio::SetMasterVolume(SoundOn() ? 1.0f : 0.0f);
    HapticService::enabled = HapticsOn();
    platform::Services::analytics().SetSharing(ShareDataOn());
    const MaterialQuality::Level quality = QualityInUse();
    // The sound, haptics and sharing setters come through here as well, so the quality is applied
    // only when it differs from the current one.
    if (quality != MaterialQuality::current()) MaterialQuality::Use(quality);
}

bool SettingsPanel::IsOpen() const { return panel && panel->activeSelf(); }

void SettingsPanel::Open() {
    if (!panel) return;
    // Redrawn before it is shown, since the static setters can change the store without touching
    // the labels.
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

void SettingsPanel::ToggleMusic() {
    SetMusicOn(!MusicOn());
    Refresh();
}

void SettingsPanel::ToggleHaptics() {
    SetHapticsOn(!HapticsOn());
    Refresh();
}

void SettingsPanel::ToggleQuality() {
    // Flips the quality in use, not the stored one: with High stored and Low set for the run, a
    // press stores High and ends the override.
    const bool low = QualityInUse() == MaterialQuality::Level::Low;
    SetQuality(low ? MaterialQuality::Level::High : MaterialQuality::Level::Low);
    Refresh();
}

void SettingsPanel::ToggleReduceMotion() {
    SetReduceMotion(!ReduceMotionOn());
    Refresh();
}

void SettingsPanel::ToggleShareData() {
    SetShareData(!ShareDataOn());
    Refresh();
}

void SettingsPanel::Quit() { platform::Application::Quit(); }

void SettingsPanel::Refresh() {
    // A switch that is off reads so and greys out, still pressable.
    const platform::Color off(0.5f, 0.5f, 0.55f, 1);
    if (soundText) soundText->text = SoundOn() ? "SOUND: ON" : "SOUND: OFF";
    if (soundButton) soundButton->normalColor = SoundOn() ? platform::Color::white() : off;
    if (musicText) musicText->text = MusicOn() ? "MUSIC: ON" : "MUSIC: OFF";
    if (musicButton) musicButton->normalColor = MusicOn() ? platform::Color::white() : off;
    if (hapticsText) hapticsText->text = HapticsOn() ? "HAPTICS: ON" : "HAPTICS: OFF";
    if (hapticsButton) hapticsButton->normalColor = HapticsOn() ? platform::Color::white() : off;
    // Both qualities are a choice, neither is "off".
    if (qualityText)
        qualityText->text = QualityInUse() == MaterialQuality::Level::Low ? "QUALITY: LOW" : "QUALITY: HIGH";
    // Reduced motion is a choice too: it greys out nothing.
    if (reduceMotionText) reduceMotionText->text = ReduceMotionOn() ? "REDUCE MOTION: ON" : "REDUCE MOTION: OFF";
    if (shareDataText) shareDataText->text = ShareDataOn() ? "SHARE DATA: ON" : "SHARE DATA: OFF";
    if (shareDataButton) shareDataButton->normalColor = ShareDataOn() ? platform::Color::white() : off;
    if (quitButton) quitButton->node().SetActive(platform::Application::canQuit());
}

void SettingsPanel::Awake() {
    // Applied at creation, so the stored choices hold even if the panel is never opened.
    ApplyStored();
    Refresh();
    if (panel) panel->SetActive(false);
    // The listeners hold a Ref instead of a bare this and check it at each press, doing nothing
    // when it gives null.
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
    wire(musicButton, &SettingsPanel::ToggleMusic);
    wire(hapticsButton, &SettingsPanel::ToggleHaptics);
    wire(qualityButton, &SettingsPanel::ToggleQuality);
    wire(reduceMotionButton, &SettingsPanel::ToggleReduceMotion);
    wire(shareDataButton, &SettingsPanel::ToggleShareData);
    wire(quitButton, &SettingsPanel::Quit);
}
