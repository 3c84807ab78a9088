/*
 * Keeps one audio source in step with the game by polling: each Update works out the clip that
 * should sound and starts, leaves or stops the source to match. The music switch is held in
 * musicOn, so a changed setting is heard only after SwitchChanged reads it again.
 */
#include "game/flow/LevelMusic.h"

#include "game/flow/SettingsPanel.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/services/SceneInstance.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

platform::StaticReset LevelMusic::reset([] { instance.Reset(); });

LevelMusic* LevelMusic::Instance() { return SceneInstance(instance); }

platform::AudioClip* LevelMusic::WantedClip() const {
    if (!musicOn) return nullptr;
    const UIManager* game = flow.get();
    if (!game || game->IsMenuActive() || !game->levelContent) return menuMusic.get();
    const std::int32_t environment = game->levelContent->EnvironmentIndex;
    // The sign is tested before the cast, since a negative index would become a huge unsigned one;
    // an empty entry falls through to the menu's clip.
    if (environment >= 0 && static_cast<std::size_t>(environment) < environmentMusic.size() &&
        environmentMusic[static_cast<std::size_t>(environment)])
        return environmentMusic[static_cast<std::size_t>(environment)].get();
    return menuMusic.get();
}

void LevelMusic::Follow() {
    platform::AudioSource* source = audioSource.get();
    if (!source) return;
    platform::AudioClip* wanted = WantedClip();
    if (!wanted) {
        if (source->isPlaying()) source->Stop();
        source->clip.Reset();
        return;
    }
    // Without this return the loop would start over every frame.
    if (source->clip.get() == wanted && source->isPlaying()) return;
    source->clip.Reset(wanted);
    source->loop = true;
    source->Play();
}

void LevelMusic::SwitchChanged() {
    musicOn = SettingsPanel::MusicOn();
    Follow();
}

void LevelMusic::Awake() {
    instance.Reset(this);
    musicOn = SettingsPanel::MusicOn();
}

void LevelMusic::Update() { Follow(); }
