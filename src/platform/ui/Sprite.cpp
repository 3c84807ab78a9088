/*
 * Turns the pixel pivot into fractions, avoiding division by zero.
 */
#include "platform/ui/Sprite.h"

namespace platform {

glm::vec2 Sprite::normalizedPivot() const {
    if (width <= 0 || height <= 0) return {0.5f, 0.5f};
    return pivot / size();
}

}  // namespace platform
