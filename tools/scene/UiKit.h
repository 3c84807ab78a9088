#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "platform/math/Color.h"
#include "platform/ui/Text.h"

namespace platform {
class Button;
class Image;
class Node;
class RectTransform;
class Sprite;
}  // namespace platform

/// Builds interface nodes for the game scene in canvas units (1080 × 1920, origin of
/// each anchor point as the layout defines it). Every helper returns the new piece
/// so the caller can wire it into the game's fields.
class UiKit {
public:
    /// Where a rectangle hangs in its parent: one anchor point (fractions of the
    /// parent); positions place the rectangle's centre unless a pivot is given.
    struct Anchor {
        glm::vec2 point{0.5f, 0.5f};
        glm::vec2 pivot{-1, -1};
    };
    static const Anchor centre, top, bottom, topLeft, topRight, left, right;

    /// The rounded sprite boxes use; null draws plain rectangles.
    platform::Sprite* rounded = nullptr;
    /// The capsule buttons use; null falls back to `rounded`.
    platform::Sprite* pill = nullptr;
    /// Colour of the captions Button makes.
    platform::Color labelColor = platform::Color::white();

    /// A node with a layout: `size` at `position` from the anchor point.
    platform::RectTransform& Rect(platform::Node& parent, const std::string& name, Anchor anchor, glm::vec2 position,
                                  glm::vec2 size) const;
    /// A node spanning its parent, inset by `inset` on every side.
    platform::RectTransform& Fill(platform::Node& parent, const std::string& name, float inset = 0) const;
    /// A solid (or sprite) image; `sprite` null uses the rounded sprite when `round`.
    platform::Image& Box(platform::Node& parent, const std::string& name, Anchor anchor, glm::vec2 position,
                         glm::vec2 size, platform::Color color, platform::Sprite* sprite = nullptr) const;
    platform::Image& FillBox(platform::Node& parent, const std::string& name, platform::Color color,
                             float inset = 0) const;
    platform::Text& Label(platform::Node& parent, const std::string& name, Anchor anchor, glm::vec2 position,
                          glm::vec2 size, const std::string& text, float fontSize, platform::Color color,
                          bool bold = true,
                          platform::Text::Alignment alignment = platform::Text::Alignment::MiddleCenter) const;
    /// A label spanning its parent.
    platform::Text& FillLabel(platform::Node& parent, const std::string& name, const std::string& text,
                              float fontSize, platform::Color color, bool bold = true) const;
    /// A coloured rounded button with a centred caption (empty: no caption node).
    platform::Button& Button(platform::Node& parent, const std::string& name, Anchor anchor, glm::vec2 position,
                             glm::vec2 size, platform::Color color, const std::string& caption,
                             float fontSize = 64) const;
};

constexpr UiKit::Anchor UiKit::centre{{0.5f, 0.5f}};
constexpr UiKit::Anchor UiKit::top{{0.5f, 1.0f}};
constexpr UiKit::Anchor UiKit::bottom{{0.5f, 0.0f}};
constexpr UiKit::Anchor UiKit::topLeft{{0.0f, 1.0f}};
constexpr UiKit::Anchor UiKit::topRight{{1.0f, 1.0f}};
constexpr UiKit::Anchor UiKit::left{{0.0f, 0.5f}};
constexpr UiKit::Anchor UiKit::right{{1.0f, 0.5f}};
