#pragma once

#include "platform/core/Ref.h"

namespace platform {

class AudioClip;

/// The sound of a press that clicks a button. Every press reaches buttons through
/// UiRaycaster::Click (window, headless and browser alike), which plays it, so a game
/// sets one clip here and each of its buttons clicks. No clip after a static reset.
class UiClickSound {
public:
    /// Null silences the clicks. `volume` 0 to 1, under the master volume.
    static void Set(AudioClip* clip, float volume = 1);
    static AudioClip* clip();
    /// Plays the clip once on the current audio device, if one is set.
    static void Play();
};

}  // namespace platform
