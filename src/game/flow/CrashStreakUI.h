#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"

/// The crash-streak banner and the door through which crashes reach the game flow.
/// So far it keeps the streak count and its tap rule and hands crashes on; the
/// banner's text and animation come with the banner's own work.
class CrashStreakUI : public platform::Component {
public:
    /// Crashes in the current streak.
    std::int32_t currentCount = 0;
    /// Game time of the last counted tap.
    float lastTapTime = -100;

    /// Set when created; while empty (or destroyed), the first active one in the scene.
    static CrashStreakUI* Instance();

    /// A tap: the streak is broken when `force`, or when the previous tap was more
    /// than 5 s of game time ago.
    void ResetCrash(bool force);
    /// One crash happened: passes it on to UIManager.OnCrash and adds it to the streak.
    void AddCrash();

    void Awake() override;

private:
    static inline platform::Ref<CrashStreakUI> instance;
    static platform::StaticReset reset;
};
