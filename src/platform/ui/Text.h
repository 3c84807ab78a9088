#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

/// A text label drawn inside the node's rectangle.
class Text : public Graphic {
public:
    enum class Alignment {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight,
    };

    std::string text;
    /// Glyph height in canvas units.
    float fontSize = 36.0f;
    Alignment alignment = Alignment::MiddleCenter;
    /// Font file under content/; empty for the game's default font.
    std::string font;
    bool bold = false;
    /// Lines longer than the rectangle wrap at spaces; off, they overflow it.
    bool wrap = true;
    /// A band of `outlineWidth` canvas units round the glyphs, and a shadow of it the
    /// same distance again below, so the text reads over any picture. Its alpha is
    /// multiplied by the text's own: a fading text fades its outline with it.
    Color outlineColor = Color::clear();
    float outlineWidth = 0.0f;
};

}  // namespace platform
