#pragma once

#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Asset.h"
#include "platform/core/CallbackList.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Sprite.h"

namespace platform {
class Node;
}

/// A currency (a data asset): one persisted amount, its icon and a change
/// notification. The amount lives only in the save store; every read goes there.
/// Animated additions write the amount at once but hold the notification back
/// until the flying icons have reached the counter.
class CurrencyData : public platform::Asset {
public:
    /// Key of the currency in a shop (read through ShopKey).
    std::string currencyShopKey;
    /// The icon the counter shows and the flying icons carry.
    std::shared_ptr<platform::Sprite> currencyImage;
    /// Stem of the store key: the amount is kept under currencyKey + ".Amount".
    std::string currencyKey;
    /// The amount while nothing is stored yet.
    int initialCurrencyAmount = 0;

    /// Subscribers refresh what they show of the amount.
    platform::CallbackList<> OnChange;
    /// Set while a flow animation started by this currency is pending; cleared by
    /// InvokeOnChange. Set but empty while the animation is being started.
    std::optional<platform::RoutineHandle> flowAnim;

    const std::string& ShopKey() const { return currencyShopKey; }
    /// The stored amount, or initialCurrencyAmount when none is stored.
    int Amount() const;
    /// Stores the amount; tells nobody.
    void SetAmount(int value);
    bool IsEnough(int value) const { return Amount() >= value; }

    /// Adds `value` (negative subtracts; no clamping at 0, only at the int limits).
    /// Notifies at once unless a non-negative addition has a flow animation pending,
    /// which notifies when done.
    void AddCurrency(int value);
    /// `amount` + `value`, held at the int limits instead of overflowing.
    static int SaturatingSum(int amount, int value);

    // Animated additions: `count` icons (or, with useValueAsCount, the square root
    // of |value|, else 1) fly from the start point to the counter's icon, then the
    // counter is told. World points are projected by the main camera; screen points
    // are pixels. The useValueAsCount family turns a radius of 0 into 50.
    void AddCurrency(int value, const glm::vec3& startWorldPosition, int count, float radius, float duration);
    void AddCurrency(int value, const platform::Node& startTransform, int count, float radius, float duration);
    void AddCurrency(int value, const glm::vec2& startPosition, int count, float radius, float duration);
    void AddCurrency(int value, const glm::vec3& startWorldPosition, bool useValueAsCount, float radius, float duration);
    void AddCurrency(int value, const platform::Node& startTransform, bool useValueAsCount, float radius, float duration);
    void AddCurrency(int value, const glm::vec2& startPosition, bool useValueAsCount, float radius, float duration);
    /// Flies to `endPosition` in place of the counter.
    void AddCurrency(int value, const glm::vec2& startPosition, const glm::vec2& endPosition, bool useValueAsCount,
                     float radius, float duration);

    /// Calls every OnChange subscriber, then clears flowAnim.
    void InvokeOnChange();

    /// The icon count of the useValueAsCount family: sqrt(|value|) in single
    /// precision, truncated; 1 when `useValueAsCount` is false.
    static int IconCount(int value, bool useValueAsCount);
    /// The radius of the useValueAsCount family: 50 in place of 0.
    static float IconRadius(float radius) { return radius == 0 ? 50.0f : radius; }

private:
    std::string AmountKey() const { return currencyKey + ".Amount"; }
    /// The screen-point addition both families end in; no end point means the counter's icon.
    void AddAnimated(int value, glm::vec2 startPosition, const std::optional<glm::vec2>& endPosition, int count,
                     float radius, float duration);
    static glm::vec2 Project(const glm::vec3& world);
};
