#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Ref.h"

namespace platform {
class Component;
class RectTransform;
class Text;
}  // namespace platform

/// The win screen's bar towards the next unlockable feature: it shows the share of
/// the feature's levels done before the win and fills by the won level's share.
class WinFeatureBar {
public:
    /// Where a win at `wonLevel` stands among features unlocking at `unlockLevels`
    /// (ascending): the feature to show and the bar's ratios before and after the win.
    struct Progress {
        std::int32_t feature = 0;
        /// Past the last unlock: the last feature, its bar full.
        bool allUnlocked = true;
        float from = 1;
        float to = 1;
    };
    static Progress For(const std::vector<std::int32_t>& unlockLevels, std::int32_t wonLevel);

    /// Shows `progress.from` at once on `bar` (heights: at ratio 0, at ratio 1) and
    /// `ratioText`, then fills to `progress.to` over 1.2 s of real time. `done` runs
    /// at the end while `owner` lives; the tween is `owner`'s.
    void Fill(platform::Component& owner, platform::RectTransform* bar, platform::Text* ratioText, glm::vec2 heights,
              const Progress& progress, std::function<void()> done);
    /// Bar height and "%N" text for `ratio`.
    void Show(float ratio);
    float FinalRatio() const { return finalRatio; }

private:
    platform::Ref<platform::RectTransform> bar;
    platform::Ref<platform::Text> ratioText;
    float currentRatio = 0;
    float baseHeight = 0;
    float heightRange = 0;
    float finalRatio = 0;
};
