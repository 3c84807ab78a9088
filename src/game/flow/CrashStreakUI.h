#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"
#include "platform/math/Color.h"
#include "platform/tween/Sequence.h"

namespace platform {
class Text;
}

/// The crash-streak banner ("CRASH STREAK X{0}": pops in, holds a second, fades out)
/// and the door through which crashes reach the game flow. The streak breaks when
/// the player waits more than 5 s between two taps.
class CrashStreakUI : public platform::Component {
public:
    /// The banner.
    platform::Ref<platform::Text> streaktext;
    /// The banner's colour when fully shown.
    platform::Color finalColor = platform::Color::white();
    /// Crashes in the current streak.
    std::int32_t currentCount = 0;
    /// The banner animation, built once (real time, kept when done) and replayed.
    platform::Sequence sequance;
    /// Game time of the last counted tap.
    float lastTapTime = -100;

    /// Set when created; while empty (or destroyed), the first active one in the scene.
    static CrashStreakUI* Instance();

    /// One crash happened: counts it for the level, then shows the streak banner.
    void AddCrash();
    /// A tap: the streak is broken when `force`, or when the previous tap was more
    /// than 5 s of game time ago.
    void ResetCrash(bool force);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline platform::Ref<CrashStreakUI> instance;
    static platform::StaticReset reset;
};
