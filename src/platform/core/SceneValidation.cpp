#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Invariant.h"
#include "platform/core/Scene.h"

namespace platform {

namespace {

// The cached world matrix and a fresh product are made by the same operations, but
// the compiler may fuse them differently in the two places.
bool NearlyEqual(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(a[c][r] - b[c][r]) > 1e-4f * (1.0f + std::abs(b[c][r]))) return false;
    return true;
}

}  // namespace

void Scene::Validate() const {
    std::size_t live = 0;
    for (std::size_t i = 0; i < components.size(); ++i) {
        const Component* c = components[i];
        if (!c) continue;
        ++live;
        CRASHROADS_INVARIANT(c->sceneIndex == static_cast<int>(i), "a component's place in the scene's list is stale");
        CRASHROADS_INVARIANT(c->owner && c->owner->owningScene == this, "a listed component's node is in another scene");
    }
    CRASHROADS_INVARIANT(live == componentCount, "the scene's component count is out of step with its list");

    for (int p = 0; p < Component::PhaseCount; ++p) {
        std::size_t gaps = 0;
        const std::vector<Component*>& list = phaseLists[p];
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Component* c = list[i];
            if (!c) {
                ++gaps;
                continue;
            }
            CRASHROADS_INVARIANT(c->phaseIndex[p] == static_cast<int>(i), "a component's place in a phase list is stale");
            CRASHROADS_INVARIANT(c->sceneIndex >= 0 && components[static_cast<std::size_t>(c->sceneIndex)] == c,
                                 "a phase list holds a component the scene no longer lists");
        }
        CRASHROADS_INVARIANT(gaps == phaseGaps[p], "a phase list's count of gaps is out of step with the list");
    }
    for (std::size_t i = 0; i < pendingStart.size(); ++i)
        if (const Component* c = pendingStart[i])
            CRASHROADS_INVARIANT(c->startIndex == static_cast<int>(i), "a component's place in the start list is stale");

    // A node's world transform is right when it is its parent's times its own local one,
    // so each node is checked against its parent's cache. The products are most of what
    // a validation costs: each frame checks one node in kWorldCheckStride, in turn.
    constexpr std::size_t kWorldCheckStride = 16;
    const std::size_t turn = static_cast<std::size_t>(validations++) % kWorldCheckStride;
    std::size_t visited = 0;
    std::vector<const Node*> stack;
    for (const auto& root : rootNodes) {
        CRASHROADS_INVARIANT(root && !root->parentNode, "a root node has a parent");
        stack.push_back(root.get());
    }
    while (!stack.empty()) {
        const Node& node = *stack.back();
        stack.pop_back();
        CRASHROADS_INVARIANT(node.owningScene == this, "a node of the scene's tree names another scene");
        if (visited++ % kWorldCheckStride == turn) {
            glm::mat4 world = glm::translate(glm::mat4(1), node.localPos) * glm::mat4_cast(node.localRot);
            world = glm::scale(world, node.localScl);
            if (node.parentNode) world = node.parentNode->localToWorldMatrix() * world;
            CRASHROADS_INVARIANT(NearlyEqual(node.localToWorldMatrix(), world),
                                 "a node's cached world transform differs from a fresh one");
        }
        for (const auto& c : node.componentList) {
            CRASHROADS_INVARIANT(c && c->owner == &node, "a component's node is not the node holding it");
            CRASHROADS_INVARIANT(c->destroyed || (c->sceneIndex >= 0 &&
                                                  components[static_cast<std::size_t>(c->sceneIndex)] == c.get()),
                                 "a component of the scene's tree is missing from the scene's list");
        }
        for (const auto& child : node.childNodes) {
            CRASHROADS_INVARIANT(child && child->parentNode == &node, "a child's parent is not the node holding it");
            // A move marks a subtree stale down to the first stale node only.
            CRASHROADS_INVARIANT(!node.worldDirty || child->worldDirty, "a node below a stale world is not marked stale");
            stack.push_back(child.get());
        }
    }

    for (const auto& [type, system] : systems) system->Validate(*this);
}

}  // namespace platform
