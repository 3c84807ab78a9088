#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/core/BlockPool.h"
#include "platform/core/Object.h"

namespace platform {

class Component;
class Scene;

/// A scene node: name, active flag, parent, ordered children, layer, local
/// transform, and the components attached to it. Owns its children and components.
/// A node built outside a scene (a template being assembled, a copy being made)
/// runs no lifecycle hooks until Scene::Attach puts it into one.
class Node : public Object {
    // The transform comes first, so that a query reads the node's first cache lines
    // only: parent and flag in the first, the world matrix alone in the second.
    //
    // The world transform is derived on demand. A change of a local transform (or of
    // the parent) marks the node and its whole subtree stale, stopping at nodes already
    // stale (below a stale node everything is stale too, since a node is derived only
    // after its parent). A query of a node that has not moved reads one flag; a stale
    // one derives itself from its parent, deriving the parent first if it is stale too.
    Node* parentNode = nullptr;
    mutable bool worldDirty = true;
    mutable std::uint64_t worldVersion = 0;  // names the cached world transform
    alignas(64) mutable glm::mat4 worldMatrix{1};
    mutable glm::quat worldRot{1, 0, 0, 0};
    glm::vec3 localPos{0, 0, 0};
    glm::quat localRot{1, 0, 0, 0};
    glm::vec3 localScl{1, 1, 1};

public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    // Nodes come and go with every car: their cache-line-aligned blocks are kept in
    // the block pool, so that a spawn reuses a gone car's memory rather than asking
    // the heap for aligned memory (slow) again.
    static void* operator new(std::size_t bytes, std::align_val_t) { return BlockPool::AllocateLineAligned(bytes); }
    static void operator delete(void* node, std::size_t bytes, std::align_val_t) noexcept {
        BlockPool::FreeLineAligned(node, bytes);
    }

    std::string name;
    /// Physics layer, 0 to 31.
    int layer = 0;

    // Hierarchy ---------------------------------------------------------------
    Node* parent() const { return parentNode; }
    Scene* scene() const { return owningScene; }
    std::size_t childCount() const { return childNodes.size(); }
    Node* GetChild(std::size_t index) const { return childNodes[index].get(); }
    const std::vector<std::unique_ptr<Node>>& children() const { return childNodes; }
    /// Creates a new child at the end of the children.
    Node& AddChild(std::string childName);
    /// Takes ownership of a detached node tree and appends it as the last child.
    Node& AddChild(std::unique_ptr<Node> child);
    /// Moves this node under `newParent` (or to the scene's roots when null), keeping
    /// its world transform when `worldPositionStays`.
    void SetParent(Node* newParent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    /// Child by name, or by a path of names separated by '/'.
    Node* Find(std::string_view path) const;
    bool IsChildOf(const Node& ancestor) const;
    Node& root();

    // Active state ------------------------------------------------------------
    bool activeSelf() const { return activeFlag; }
    /// Own flag and every ancestor's.
    bool activeInHierarchy() const { return activeInTree; }
    void SetActive(bool value);

    // Transform ---------------------------------------------------------------
    const glm::vec3& localPosition() const { return localPos; }
    const glm::quat& localRotation() const { return localRot; }
    const glm::vec3& localScale() const { return localScl; }
    void setLocalPosition(const glm::vec3& value);
    void setLocalRotation(const glm::quat& value);
    void setLocalScale(const glm::vec3& value);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& value);
    void setRotation(const glm::quat& value);
    void setEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& pos, const glm::quat& rot);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    /// Rotation only, no scale.
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
    /// Rotation and scale, no translation.
    glm::vec3 TransformVector(const glm::vec3& local) const;
    glm::vec3 InverseTransformVector(const glm::vec3& world) const;
    /// Turns the node so that its forward points at `target`, its up towards `worldUp`.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    /// Rotates by Euler angles (degrees), about the local axes or the world axes.
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void Translate(const glm::vec3& delta, bool worldSpace = false);

    // Components --------------------------------------------------------------
    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    /// Attaches a component made elsewhere (the content loader's factory).
    Component& AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return componentList; }

    /// First component of type T on this node, or null.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// First T on this node or below it, depth first in sibling order; inactive
    /// nodes are skipped unless `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// First T on this node or an ancestor.
    template <class T>
    T* GetComponentInParent() const;

    /// True once destruction has been requested.
    bool isDestroyed() const { return destroyRequested; }
    /// Changes whenever the world transform does (and may when it is only worked out
    /// again): a caller that kept it knows the transform it read is still current.
    std::uint64_t worldStamp() const {
        UpdateWorld();
        return worldVersion;
    }

private:
    friend class Scene;
    friend class Component;

    /// The local transform (or the parent) changed: the world is derived again when asked.
    void MarkWorldDirty();
    void UpdateWorld() const {
        if (worldDirty) DeriveWorld();
    }
    void DeriveWorld() const;
    void RefreshActiveInTree(bool parentActive);
    template <class T, class Visit>
    bool VisitDepthFirst(bool includeInactive, Visit&& visit) const;

    Scene* owningScene = nullptr;
    std::vector<std::unique_ptr<Node>> childNodes;
    std::vector<std::unique_ptr<Component>> componentList;

    bool activeFlag = true;
    bool activeInTree = true;
    bool destroyRequested = false;
    bool beingDestroyed = false;
};

}  // namespace platform

#include "platform/core/Component.h"

namespace platform {

template <class T, class... Args>
T& Node::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AddComponent(std::unique_ptr<Component>(std::move(component)));
    return ref;
}

template <class T>
T* Node::GetComponent() const {
    for (auto& c : componentList)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : componentList)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T, class Visit>
bool Node::VisitDepthFirst(bool includeInactive, Visit&& visit) const {
    if (!includeInactive && !activeInTree) return false;
    for (auto& c : componentList)
        if (auto* t = dynamic_cast<T*>(c.get()))
            if (visit(t)) return true;
    for (auto& child : childNodes)
        if (child->template VisitDepthFirst<T>(includeInactive, visit)) return true;
    return false;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitDepthFirst<T>(includeInactive, [&](T* t) {
        found = t;
        return true;
    });
    return found;
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitDepthFirst<T>(includeInactive, [&](T* t) {
        out.push_back(t);
        return false;
    });
    return out;
}

template <class T>
T* Node::GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parentNode)
        if (auto* t = n->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace platform
