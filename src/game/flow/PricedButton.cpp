/*
 * Draws a priced button from two independent flags: open drives the press and the dimming,
 * affordable only the price's colour, so an open button can still show a red price.
 */
#include "game/flow/PricedButton.h"

#include <string>

#include "platform/math/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace {
// A price the gold does not reach.
const platform::Color kShortPriceColor(1.0f, 0.32f, 0.28f, 1);
}  // namespace

void PricedButton::Show(platform::Button* button, platform::CanvasGroup* group, platform::Text* label,
                        const platform::Color& ownColor, std::int32_t price, bool open, bool affordable) {
    if (button) button->interactable = open;
    if (group) group->alpha = open ? 1.0f : 0.6f;
    if (!label) return;
    label->text = std::to_string(price);
    // Writing ownColor back lets a red label recover once the gold suffices.
    label->color = affordable ? ownColor : kShortPriceColor;
}
