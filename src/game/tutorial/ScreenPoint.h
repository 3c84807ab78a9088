#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Node.h"
#include "platform/render/Camera.h"

/// Where the main camera shows `node`'s world position on the screen (pixels from
/// the bottom-left); the origin without a node or a main camera.
inline glm::vec2 ScreenPointOf(const platform::Node* node) {
    platform::Camera* camera = platform::Camera::main();
    if (!node || !camera) return {0, 0};
    const glm::vec3 p = camera->WorldToScreenPoint(node->position());
    return {p.x, p.y};
}
