/*
 * Builds the smallest scene in which a currency can be changed, shown and animated, for the
 * currency tests to share. The currency writes to the in-memory store, the counter displays it,
 * and the controller copies the icon template into a container node that the tests inspect.
 */
#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "game/economy/CurrencyData.h"
#include "game/economy/UICurrency.h"
#include "game/economy/UICurrencyAnimationController.h"
#include "platform/core/Time.h"
#include "platform/services/MemoryKeyValueStore.h"
#include "platform/services/Services.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "support/UiFixture.h"

namespace testing_support {

/// A gold currency (key "gold", 50 to start) in an in-memory store, its counter with
/// the icon at screen point (940, 1760), and a flow animation controller whose icons
/// go under `icons`. Canvas units are screen pixels.
class CurrencyFixture : public UiFixture {
protected:
    CurrencyFixture() {
        // The store member is already built when this body runs, and it is installed before any
        // object that could read or save an amount.
        platform::Services::SetStore(store);
        gold->name = "Gold";
        gold->currencyKey = "gold";
        gold->initialCurrencyAmount = 50;
        gold->currencyImage = coin;

        platform::Node& counterNode = Widget(*canvasNode, "Counter", {0, 0}, {300, 100}).node();
        counter = &counterNode.AddComponent<UICurrency>();
        counter->currencyData = gold;
        counter->text = &Widget(counterNode, "Amount", {0, 0}, {200, 100}).node().AddComponent<platform::Text>();
        // The offset counts from the centre of the 1080 × 1920 canvas: 540 + 400 = 940 and 960 +
        // 800 = 1760, which is counterIcon. Change both together.
        counter->currencyIcon = &Widget(counterNode, "Icon", {400, 800}, {80, 80}).node().AddComponent<platform::Image>();

        icons = &Widget(*canvasNode, "Icons", {0, 0}, {1080, 1920}).node();
        // The template sits beside the icon container, not in it, so Icons() does not count it.
        iconTemplate = &Widget(*canvasNode, "CoinTemplate", {0, 0}, {64, 64}).node().AddComponent<platform::Image>();
        platform::Node& controllerNode = CreateNode("CurrencyAnimation", canvasNode);
        controller = &controllerNode.AddComponent<UICurrencyAnimationController>();
        controller->currencyParent = icons;
        controller->currencyImage = iconTemplate;
    }

    /// The flying icons currently under `icons`.
    std::vector<platform::Image*> Icons() const { return icons->GetComponentsInChildren<platform::Image>(); }
    std::string Shown() const { return counter->text->text; }
    static constexpr glm::vec2 counterIcon{940, 1760};

    std::shared_ptr<platform::MemoryKeyValueStore> store = std::make_shared<platform::MemoryKeyValueStore>();
    std::shared_ptr<platform::Sprite> coin = std::make_shared<platform::Sprite>();
    std::shared_ptr<CurrencyData> gold = std::make_shared<CurrencyData>();
    // These plain pointers refer to objects owned by the scene, so they dangle once a test
    // destroys the node or component.
    UICurrency* counter = nullptr;
    platform::Node* icons = nullptr;
    platform::Image* iconTemplate = nullptr;
    UICurrencyAnimationController* controller = nullptr;
};

}  // namespace testing_support
