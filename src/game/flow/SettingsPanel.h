#pragma once

#include <optional>
#include <string>

#include "game/shader/MaterialQuality.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class Node;
class Text;
}  // namespace platform

/// The menu's settings: switches for sound, music, haptics, the material quality and
/// reduced motion (no camera shake or slow motion at crashes) and data sharing, kept in
/// the save store and applied from the start of every run, and a quit button where the
/// run can end at the player's wish (a desktop window; the button is hidden elsewhere).
class SettingsPanel : public platform::Component {
public:
    /// The panel; the component's own node stays active.
    platform::Ref<platform::Node> panel;
    platform::Ref<platform::Button> openButton;
    platform::Ref<platform::Button> closeButton;
    platform::Ref<platform::Button> soundButton;
    platform::Ref<platform::Text> soundText;
    platform::Ref<platform::Button> musicButton;
    platform::Ref<platform::Text> musicText;
    platform::Ref<platform::Button> hapticsButton;
    platform::Ref<platform::Text> hapticsText;
    platform::Ref<platform::Button> qualityButton;
    platform::Ref<platform::Text> qualityText;
    platform::Ref<platform::Button> reduceMotionButton;
    platform::Ref<platform::Text> reduceMotionText;
    platform::Ref<platform::Button> shareDataButton;
    platform::Ref<platform::Text> shareDataText;
    platform::Ref<platform::Button> quitButton;

    static constexpr const char* savePrefix = "settings";

    /// The stored switches; on when nothing is stored.
    static bool SoundOn();
    /// The music alone (LevelMusic); the sound switch silences it too.
    static bool MusicOn();
    static bool HapticsOn();
    static void SetSoundOn(bool on);
    /// Stores the switch and starts or stops the music at once.
    static void SetMusicOn(bool on);
    static void SetHapticsOn(bool on);
    /// Off when nothing is stored.
    static bool ReduceMotionOn();
    static void SetReduceMotion(bool on);
    /// Sending the anonymous level events; on when nothing is stored. Off empties the
    /// analytics queue at once.
    static bool ShareDataOn();
    static void SetShareData(bool on);
    /// The stored quality ("high" or "low"); `defaultQuality` when none is stored, or
    /// what is stored is neither.
    static MaterialQuality::Level StoredQuality();
    /// The quality of this run: `qualityForRun` when set, else the stored one.
    static MaterialQuality::Level QualityInUse();
    /// Stores the quality and draws with it from now on; it also ends `qualityForRun`,
    /// since the player has chosen.
    static void SetQuality(MaterialQuality::Level quality);
    /// Makes the audio, the haptics and the material quality follow the switches.
    static void ApplyStored();

    /// What a player who has never chosen gets. The run sets it after a statics reset
    /// (the browser on a phone picks low); high otherwise.
    static inline MaterialQuality::Level defaultQuality = MaterialQuality::Level::High;
    /// A quality for this run only, whatever is stored (the command line's --quality).
    static inline std::optional<MaterialQuality::Level> qualityForRun;

    bool IsOpen() const;
    void Open();
    void Close();
    void ToggleSound();
    void ToggleMusic();
    void ToggleHaptics();
    void ToggleQuality();
    void ToggleReduceMotion();
    void ToggleShareData();
    void Quit();

    void Awake() override;

private:
    /// The captions and the quit button's visibility, from the switches.
    void Refresh();
    static std::string Key(const char* name) { return std::string(savePrefix) + "." + name; }
};
