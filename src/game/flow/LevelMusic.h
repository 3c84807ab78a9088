#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"

namespace platform {
class AudioClip;
class AudioSource;
}  // namespace platform

class UIManager;

/// A quiet loop of music: the menu's while the level menu is open, the environment's
/// while a level of that environment is played (kept running, not restarted, from one
/// level to the next of the same environment). Silent while the settings' music switch
/// is off; the sound switch mutes it with everything else.
class LevelMusic : public platform::Component {
public:
    /// Loops the music; its volume keeps it under the game's sounds.
    platform::Ref<platform::AudioSource> audioSource;
    platform::Ref<UIManager> flow;
    platform::Ref<platform::AudioClip> menuMusic;
    /// By environment index (LevelContent::EnvironmentIndex); an environment without
    /// an entry plays the menu's.
    std::vector<platform::Ref<platform::AudioClip>> environmentMusic;

    /// Set when created; while empty (or destroyed), the first active one in the scene.
    static LevelMusic* Instance();

    /// The loop that should sound now, or null (music off, or nothing to play).
    platform::AudioClip* WantedClip() const;
    /// Starts, changes or stops the loop to match WantedClip; every frame.
    void Follow();
    /// Reads the settings' music switch again and follows it at once.
    void SwitchChanged();

    void Awake() override;
    void Update() override;

private:
    /// The switch as read at creation and at each change, not from the store every frame.
    bool musicOn = true;
    static inline platform::Ref<LevelMusic> instance;
    static platform::StaticReset reset;
};
