#pragma once

#include <string>

namespace platform {
class Button;
class CanvasGroup;
class Text;
}  // namespace platform

/// What a closed button says when pressed: a note with the reason shown for a
/// moment, then faded out, and a shake of the button. All in real time, since the
/// lose screen and a frozen tutorial both stop game time.
class RefusalNote {
public:
    /// Any of the three may be missing.
    static void Show(platform::CanvasGroup* note, platform::Text* text, platform::Button* button,
                     const std::string& why);
};
