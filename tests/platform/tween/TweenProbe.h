#pragma once

#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

namespace tween_testing {

/// A float that a linear tween drives, with the frames at which the tween first
/// moved and completed.
struct Probe {
    float value = 0;
    int firstUpdateFrame = -1;
    int completeFrame = -1;
    int completes = 0;
    int updates = 0;

    platform::Tween To(float end, float duration) {
        return platform::Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(platform::Ease::Linear)
            .OnUpdate([this] {
                ++updates;
                if (firstUpdateFrame < 0) firstUpdateFrame = platform::Time::frameCount();
            })
            .OnComplete([this] {
                ++completes;
                completeFrame = platform::Time::frameCount();
            });
    }
};

}  // namespace tween_testing
