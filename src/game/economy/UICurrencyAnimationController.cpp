/*
 * Runs the currency burst from creating the icons to telling the caller. FlowAnimation settles the
 * target, has CreateImages make the hidden copies at once, and hands them to the CurrencyAnimation
 * routine. The routine only spaces out the starts; each icon then moves by its own tween sequence.
 * The last icon's sequence normally ends the burst through FinishAnimation, while the routine does
 * so itself when there are no icons or the last one has vanished.
 */
#include "game/economy/UICurrencyAnimationController.h"

#include <algorithm>
#include <cstddef>

#include "game/economy/CurrencyData.h"
#include "game/economy/UICurrency.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"
#include "platform/tween/NodeTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

using platform::Image;
using platform::Ref;

namespace {

Ref<UICurrencyAnimationController> instance;
platform::StaticReset reset([] { instance.Reset(); });

// Takes the whole node of each icon, not just its Image; references that are already empty are
// skipped.
void DestroyIcons(const std::vector<Ref<Image>>& currencies) {
    for (auto it = currencies.rbegin(); it != currencies.rend(); ++it)
        if (Image* icon = it->get()) platform::Destroy(&icon->node());
}

}  // namespace

// A destroyed controller counts as none, so a later one can register itself in Awake.
UICurrencyAnimationController* UICurrencyAnimationController::Instance() {
    UICurrencyAnimationController* c = instance.get();
    return c && !c->isDestroyed() ? c : nullptr;
}

void UICurrencyAnimationController::Awake() {
    // The first live controller keeps the place; a later one removes itself and leaves the
    // registration untouched.
    if (Instance() && Instance() != this) {
        platform::Destroy(this);  // the component only: its node may carry other things
        return;
    }
    instance = this;
}

platform::RoutineHandle UICurrencyAnimationController::FlowAnimation(CurrencyData& currencyData,
                                                                     glm::vec2 startPosition, int count, float radius,
                                                                     float duration, std::function<void()> callback) {
    // The start point is the fallback target, so without a counter the icons pop up, stay where
    // the move takes them and shrink near the start.
    glm::vec2 endPosition = startPosition;
    platform::Scene* scene = platform::Scene::Active();
    UICurrency* counter = scene ? scene->FindFirstObjectOfType<UICurrency>() : nullptr;
    if (counter && counter->currencyIcon) {
        const glm::vec3 icon = counter->currencyIcon->node().position();
        endPosition = {icon.x, icon.y};
    } else {
        // Without a counter there is nowhere to fly; the icons still run their
        // course so that the caller is told.
        platform::Log::Error("UICurrencyAnimationController: no currency counter to fly to", this);
    }
    return FlowAnimation(startPosition, endPosition, currencyData.currencyImage, count, radius, duration,
                         std::move(callback));
}

platform::RoutineHandle UICurrencyAnimationController::FlowAnimation(glm::vec2 startPosition, glm::vec2 endPosition,
                                                                     std::shared_ptr<platform::Sprite> sprite, int count,
                                                                     float radius, float duration,
                                                                     std::function<void()> callback) {
    auto currencies = CreateImages(startPosition, sprite, count, radius);
    return platform::StartRoutine(*this, CurrencyAnimation(std::move(currencies), endPosition, duration,
                                                           std::move(callback)));
}

std::vector<Ref<Image>> UICurrencyAnimationController::CreateImages(glm::vec2 startPosition,
                                                                    std::shared_ptr<platform::Sprite> sprite, int count,
                                                                    float radius) {
    std::vector<Ref<Image>> currencies;
    // The empty list returned here still leads to the callback, through the zero-icon branch of
    // CurrencyAnimation.
    if (!currencyImage || !scene()) {
        if (count > 0) platform::Log::Error("UICurrencyAnimationController: no icon template to copy", this);
        return currencies;
    }
    // A negative count is clamped first, since cast to size_t it would ask for an enormous
    // reservation; the loop below then simply does not run.
    currencies.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const glm::vec2 point = platform::Random::insideUnitCircle();
        platform::Node& copy = scene()->Instantiate(currencyImage->node(), currencyParent.get());
        // The template itself may be kept switched off; its copies show.
        copy.SetActive(true);
        // The quaternion is the identity (w comes first), so copies stand upright whatever the
        // template's rotation.
        copy.SetPositionAndRotation({startPosition.x + point.x * radius, startPosition.y + point.y * radius, 0},
                                    glm::quat(1, 0, 0, 0));
        // Zero scale hides the copy until its own turn, when the first tween grows it to 1.
        copy.setLocalScale({0, 0, 0});
        Image* image = copy.GetComponent<Image>();
        if (image) image->sprite = sprite.get();
        currencies.emplace_back(image);
    }
    return currencies;
}

platform::Routine UICurrencyAnimationController::CurrencyAnimation(std::vector<Ref<Image>> currencies,
                                                                   glm::vec2 targetPosition, float duration,
                                                                   std::function<void()> callback) {
    const std::size_t n = currencies.size();
    // This branch also keeps the division by n below from dividing by zero.
    if (n == 0) {
        // Nothing to fly: done at once, so the caller is still told.
        FinishAnimation(currencies, callback);
        co_return;
    }
    // The hold between pop-up and flight is the same for every icon, so they leave with the
    // spacing they appeared in. For 10 icons over 1 s, step is 0.1, delay is capped at 0.05 and
    // hold is 0.5 s; over 0.2 s, step and delay are both 0.02 and hold is 0.2 s.
    const float step = duration / static_cast<float>(n);
    const float delay = std::min(step, 0.05f);
    const float hold = delay * static_cast<float>(n);
    const glm::vec3 target{targetPosition.x, targetPosition.y, 0};
    // Icon i starts i × step after the start; each waits for its own moment rather
    // than a fresh step after the previous one, so frame rounding does not add up.
    const double start = platform::Time::unscaledTimeAsDouble();
    bool lastMissing = false;
    for (std::size_t i = 0; i < n; ++i) {
        const double due = start + static_cast<double>(step) * static_cast<double>(i);
        const double remaining = due - platform::Time::unscaledTimeAsDouble();
        // An icon whose moment has already passed starts without waiting, so several can start in
        // one frame when step is shorter than a frame.
        if (remaining > 1e-9) co_await platform::WaitForSecondsRealtime(remaining);

        Image* icon = currencies[i].get();
        if (!icon) {
            lastMissing = i + 1 == n;  // destroyed meanwhile: its end cannot drive the clean-up
        } else {
            platform::Node& node = icon->node();
            const glm::vec3 startPosition = node.position();
            // The callback at the end of the sequence runs much later, so it holds a Ref it can
            // test instead of the node reference.
            Ref<platform::Node> iconNode(&node);
            platform::Sequence sequence = platform::Tweens::NewSequence();
            sequence.Append(platform::NodeTweens::LocalScale(node, 1.0f, popDuration))
                .AppendInterval(hold)
                .Append(platform::NodeTweens::Move(node, target, flyDuration))
                .Append(platform::NodeTweens::LocalScale(node, 0.0f, shrinkDuration))
                .AppendCallback([iconNode, startPosition] {
                    if (iconNode) iconNode->setPosition(startPosition);
                });
            // Puts the tweens on real time like the waits of this routine; otherwise a frozen game
            // would start icons that never move.
            sequence.SetUpdate(true);
            if (i + 1 == n) {
                // The list and callback are captured by copy because the routine can end first.
                // With 10 icons over 1 s, it ends at 1.0 s, while the last icon starts at 0.9 s
                // and needs 0.2 + 0.5 + 0.3 + 0.2 = 1.2 s, so it finishes at 2.1 s. The controller
                // is held as a Ref because it may be destroyed in between.
                sequence.OnComplete([self = Ref<UICurrencyAnimationController>(this), currencies, callback] {
                    if (self) {
                        self->FinishAnimation(currencies, callback);
                        return;
                    }
                    // The controller is gone; the icons and the caller are still seen to.
                    DestroyIcons(currencies);
                    if (callback) callback();
                });
            }
        }
    }
    // One more step after the last start, so the routine lasts about `duration` in all, not until
    // the icons have landed.
    const double end = start + static_cast<double>(step) * static_cast<double>(n);
    const double remaining = end - platform::Time::unscaledTimeAsDouble();
    if (remaining > 1e-9) co_await platform::WaitForSecondsRealtime(remaining);
    // With the last icon gone before its turn, no sequence carries the completion handler, so the
    // routine cleans up and tells the caller.
    if (lastMissing) FinishAnimation(currencies, callback);
}

void UICurrencyAnimationController::FinishAnimation(const std::vector<Ref<Image>>& currencies,
                                                    const std::function<void()>& callback) {
    DestroyIcons(currencies);
    if (callback) callback();
}
