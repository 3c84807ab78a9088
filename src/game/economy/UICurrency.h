#pragma once

#include <memory>

#include "platform/core/CallbackList.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class CurrencyData;

/// The on-screen counter of a currency: its amount as a number and its icon, which
/// is also where flying icons land. Refreshes whenever the currency says so.
class UICurrency : public platform::Component {
public:
    std::shared_ptr<CurrencyData> currencyData;
    /// Shows the amount.
    platform::Ref<platform::Text> text;
    /// Shows the currency's picture; flying icons end here.
    platform::Ref<platform::Image> currencyIcon;

    /// Shows the stored amount in plain decimal.
    void UpdateCurrency();

    void Start() override;
    void OnDestroy() override;

private:
    /// The currency subscribed to in Start, which may no longer be `currencyData`.
    std::weak_ptr<CurrencyData> subscribed;
    platform::CallbackList<>::Id subscription = 0;
};
