/*
 * Turns a won level into a share of the way to the next unlock, then animates a bar and its label
 * from the share before the win to the share after it. For only calculates; its Progress is passed
 * to Fill, which stores the widgets and heights and starts a tween. Each tween step goes through
 * Show, which works from those stored values, so a Show before the first Fill has nothing to draw
 * on.
 */
#include "game/flow/WinFeatureBar.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/Component.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

WinFeatureBar::Progress WinFeatureBar::For(const std::vector<std::int32_t>& unlockLevels, std::int32_t wonLevel) {
    Progress progress;
    const auto count = static_cast<std::int32_t>(unlockLevels.size());
    progress.feature = std::max(0, count - 1);
    for (std::int32_t i = 0; i < count; ++i) {
        // Strictly less: with unlocks at 5 and 10, winning level 5 already counts towards the
        // second feature.
        if (wonLevel < unlockLevels[static_cast<std::size_t>(i)]) {
            progress.feature = i;
            progress.allUnlocked = false;
            break;
        }
    }
    // Every feature unlocked: the bar stays full instead of running past it.
    if (progress.allUnlocked) return progress;
    const auto at = static_cast<std::size_t>(progress.feature);
    // The first feature is measured from level 0. With unlocks at 5 and 10, a win at 7 fills from
    // 2/5 to 3/5.
    const std::int32_t lower = at > 0 ? unlockLevels[at - 1] : 0;
    const std::int32_t upper = unlockLevels[at];
    // Equal neighbours make a step of no levels; it counts as done, not as 0/0.
    const float width = static_cast<float>(upper - lower);
    progress.from = width > 0 ? static_cast<float>(wonLevel - lower) / width : 1.0f;
    progress.to = width > 0 ? static_cast<float>(wonLevel - lower + 1) / width : 1.0f;
    return progress;
}

void WinFeatureBar::Fill(platform::Component& owner, platform::RectTransform* shownBar, platform::Text* shownRatio,
                         glm::vec2 heights, const Progress& progress, std::function<void()> done) {
    bar.Reset(shownBar);
    ratioText.Reset(shownRatio);
    baseHeight = heights.x;
    heightRange = heights.y - heights.x;
    // Set before the tween starts, so FinalRatio gives the end value while the bar is still
    // moving.
    finalRatio = progress.to;
    Show(progress.from);
    // This bar lives as long as its owner: the owner's reference guards both.
    platform::Ref<platform::Component> alive(&owner);
    platform::Tweens::To<float>([alive, this] { return alive ? currentRatio : 0.0f; },
                                [alive, this](float x) {
                                    if (alive) Show(x);
                                },
                                finalRatio, 1.2f)
        .SetEase(platform::Ease::InOutSine)
        .SetUpdate(true)
        .SetTarget(owner)
        .OnComplete([alive, done = std::move(done)] {
            if (alive) done();
        });
}

void WinFeatureBar::Show(float ratio) {
    currentRatio = ratio;
    // Heights of 20 and 120 at ratio 0.4 give 60.
    if (bar) bar->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Vertical, baseHeight + heightRange * ratio);
    // The cast drops the fraction: 2/3 shows as %66.
    if (ratioText) ratioText->text = "%" + std::to_string(static_cast<int>(ratio * 100));
}
