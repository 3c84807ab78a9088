#pragma once

#include <vector>

#include "platform/core/Scene.h"

namespace platform {

class Canvas;
class Node;

/// The scene's canvases, awake and not destroyed, so that the UI walk starts at them
/// instead of searching every node of the scene (cars, roads, props) each frame.
class CanvasSet : public SceneSystem {
public:
    explicit CanvasSet(Scene& scene) : owner(scene) {}

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);

    /// The canvases a depth-first walk of the scene would meet first on their paths
    /// (active, the first canvas of their node, none above), in that walk's order.
    void RootCanvases(std::vector<Canvas*>& out);

private:
    /// The node's position in a depth-first walk: sibling indices from its root down.
    void PathOf(const Node& node, std::vector<std::size_t>& path) const;

    Scene& owner;
    std::vector<Canvas*> canvases;  // in the order they woke
    struct Keyed {
        std::vector<std::size_t> path;
        Canvas* canvas;
    };
    std::vector<Keyed> scratch;
};

}  // namespace platform
