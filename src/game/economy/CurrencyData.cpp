/*
 * Keeps a currency's amount in the save store and decides when its subscribers hear of a change.
 * The animated overloads reduce their start point to screen pixels and end in AddAnimated, which
 * starts the icon flight and then stores the sum through the plain AddCurrency. The two share
 * flowAnim: while it is set, a gain is stored silently and the flight's callback notifies later.
 */
#include "game/economy/CurrencyData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/economy/SaveService.h"
#include "game/economy/UICurrencyAnimationController.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/render/Camera.h"

using platform::Ref;

int CurrencyData::Amount() const { return SaveService::Get<int>(AmountKey(), initialCurrencyAmount); }

void CurrencyData::SetAmount(int value) { SaveService::Set<int>(AmountKey(), value); }

int CurrencyData::SaturatingSum(int amount, int value) {
    // Summed in 64 bits so the addition itself cannot overflow: 2147483647 + 100 gives 2147483747,
    // which is then clamped back to 2147483647.
    const long long sum = static_cast<long long>(amount) + value;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void CurrencyData::AddCurrency(int value) {
    // The stored amount is outside input: a saved 2147483647 plus a reward stays there.
    SetAmount(SaturatingSum(Amount(), value));
    // Spending notifies even during a flight, and InvokeOnChange then clears the mark, so the next
    // plain gain notifies at once too.
    if (value < 0 || !flowAnim) InvokeOnChange();
}

void CurrencyData::InvokeOnChange() {
    // Subscribers run before the mark is cleared, so those called while a flight is pending still
    // see flowAnim set.
    OnChange.Invoke();
    flowAnim.reset();
}

int CurrencyData::IconCount(int value, bool useValueAsCount) {
    if (!useValueAsCount) return 1;
    // Truncated: 30 gives 5 icons (root 5.47), -9 gives 3, and 0 gives none.
    return static_cast<int>(std::sqrt(std::fabs(static_cast<float>(value))));
}

glm::vec2 CurrencyData::Project(const glm::vec3& world) {
    platform::Camera* camera = platform::Camera::main();
    if (!camera) {
        platform::Log::Error("CurrencyData: no main camera to project the start point; using the screen origin");
        return {0, 0};
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

void CurrencyData::AddAnimated(int value, glm::vec2 startPosition, const std::optional<glm::vec2>& endPosition,
                               int count, float radius, float duration) {
    UICurrencyAnimationController* controller = UICurrencyAnimationController::Instance();
    if (controller) {
        // Marked pending before the start: an animation that finishes at once
        // (no icons) clears the mark in its callback, and then must not be re-marked.
        flowAnim = platform::RoutineHandle{};
        // The callback may outlive this currency, so it holds a Ref and does nothing once that is
        // empty.
        std::function<void()> callback = [self = Ref<CurrencyData>(this)] {
            if (self) self->InvokeOnChange();
        };
        platform::RoutineHandle started =
            endPosition ? controller->FlowAnimation(startPosition, *endPosition, currencyImage, count, radius, duration,
                                                    std::move(callback))
                        : controller->FlowAnimation(*this, startPosition, count, radius, duration, std::move(callback));
        // An empty mark here means the callback already ran inside FlowAnimation; storing the
        // handle then would silence later gains with no callback left to report them.
        if (flowAnim) flowAnim = started;
    } else {
        flowAnim.reset();
    }
    // Must follow the marking above. With a flight pending this stores silently; if the callback
    // already ran, it did so before the amount was stored, and this call notifies again with the
    // new sum.
    AddCurrency(value);
}

void CurrencyData::AddCurrency(int value, const glm::vec3& startWorldPosition, int count, float radius,
                               float duration) {
    AddCurrency(value, Project(startWorldPosition), count, radius, duration);
}

void CurrencyData::AddCurrency(int value, const platform::Node& startTransform, int count, float radius,
                               float duration) {
    AddCurrency(value, Project(startTransform.position()), count, radius, duration);
}

void CurrencyData::AddCurrency(int value, const glm::vec2& startPosition, int count, float radius, float duration) {
    // Count and radius pass through as given here; a radius of 0 stays 0.
    AddAnimated(value, startPosition, std::nullopt, count, radius, duration);
}

void CurrencyData::AddCurrency(int value, const glm::vec3& startWorldPosition, bool useValueAsCount, float radius,
                               float duration) {
    AddCurrency(value, Project(startWorldPosition), useValueAsCount, radius, duration);
}

void CurrencyData::AddCurrency(int value, const platform::Node& startTransform, bool useValueAsCount, float radius,
                               float duration) {
    AddCurrency(value, Project(startTransform.position()), useValueAsCount, radius, duration);
}

void CurrencyData::AddCurrency(int value, const glm::vec2& startPosition, bool useValueAsCount, float radius,
                               float duration) {
    AddAnimated(value, startPosition, std::nullopt, IconCount(value, useValueAsCount), IconRadius(radius), duration);
}

void CurrencyData::AddCurrency(int value, const glm::vec2& startPosition, const glm::vec2& endPosition,
                               bool useValueAsCount, float radius, float duration) {
    AddAnimated(value, startPosition, endPosition, IconCount(value, useValueAsCount), IconRadius(radius), duration);
}
