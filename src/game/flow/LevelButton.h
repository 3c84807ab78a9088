#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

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

    void SetPlayed();
    void SetCurrent();

private:
    void Show(const platform::Ref<platform::Sprite>& picture);
};
