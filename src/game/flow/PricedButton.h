#pragma once

#include <cstdint>

namespace platform {
class Button;
class CanvasGroup;
class Text;
struct Color;
}  // namespace platform

/// A button with a gold price (UNDO, SKIP LEVEL): closed, it is dimmed, not hidden,
/// and its price turns red while the gold falls short of it.
class PricedButton {
public:
    /// `button` pressable and `group` at full alpha only when `open`; `label` shows
    /// `price` in `ownColor` when `affordable`, else in red. Any of the three may be missing.
    static void Show(platform::Button* button, platform::CanvasGroup* group, platform::Text* label,
                     const platform::Color& ownColor, std::int32_t price, bool open, bool affordable);
};
