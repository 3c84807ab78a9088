#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace platform {
class Button;
class Image;
class Node;
class Sprite;
class Text;
}  // namespace platform

/// One entry of the level menu. A locked level keeps the template's look.
class LevelButton : public platform::Component {
public:
    /// Background of a level already played.
    platform::Ref<platform::Sprite> success;
    /// Background of the current (furthest) level.
    platform::Ref<platform::Sprite> current;
    /// Not applied by the menu: locked levels keep the template's picture.
    platform::Ref<platform::Sprite> locked;
    platform::Ref<platform::Image> Image;
    platform::Ref<platform::Node> lockedsign;
    platform::Ref<platform::Node> roadOutline;
    platform::Ref<platform::Button> Button;
    platform::Ref<platform::Text> LevelText;
    /// The level's best result: the row is hidden until the menu shows it, then
    /// the first `count` of `stars` are lit.
    platform::Ref<platform::Node> starsRow;
    std::vector<platform::Ref<platform::Image>> stars;
    platform::Color starLit = platform::Color(1, 0.8f, 0.15f, 1);
    platform::Color starUnlit = platform::Color(0, 0, 0, 0.3f);

    void SetPlayed();
    void SetCurrent();
    /// Shows the row with `count` stars lit (0 for a level passed without a win).
    void SetStars(std::int32_t count);
    /// The number of stars lit by the last SetStars; -1 while the row is hidden.
    std::int32_t ShownStars() const { return shownStars; }

private:
    void Show(const platform::Ref<platform::Sprite>& picture);

    std::int32_t shownStars = -1;
};
