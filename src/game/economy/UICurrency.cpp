/*
 * Shows a currency's amount and icon, and stays current through a change callback held from Start
 * to OnDestroy.
 */
#include "game/economy/UICurrency.h"

#include <string>

#include "game/economy/CurrencyData.h"

void UICurrency::UpdateCurrency() {
    if (text && currencyData) text->text = std::to_string(currencyData->Amount());
}

void UICurrency::Start() {
    UpdateCurrency();
    if (currencyData) {
        subscribed = currencyData;
        subscription = currencyData->OnChange.Add([this] { UpdateCurrency(); });
        if (currencyIcon) currencyIcon->sprite = currencyData->currencyImage.get();
    }
}

void UICurrency::OnDestroy() {
    // A currency that is already gone locks to null, leaving nothing to unsubscribe from.
    if (auto currency = subscribed.lock()) currency->OnChange.Remove(subscription);
    subscribed.reset();
}
