#pragma once

#include "platform/core/Component.h"

namespace platform {

class Node;

/// Fades and gates everything on its node and below: alphas of nested groups
/// multiply, their `interactable` and `blocksRaycasts` switches AND together.
/// Alpha does not affect rays: a group faded to 0 still blocks while
/// `blocksRaycasts` is on. A disabled group has no effect.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    /// Buttons below it take clicks.
    bool interactable = true;
    /// Graphics below it can be hit by the pointer (and so block what lies beneath).
    bool blocksRaycasts = true;

    /// Product of the alphas of the enabled groups on `node` and its ancestors.
    static float EffectiveAlpha(const Node& node);
    static bool AllowsInteraction(const Node& node);
    static bool AllowsRaycasts(const Node& node);
};

}  // namespace platform
