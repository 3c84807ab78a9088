#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace platform {

class Node;
class Scene;
class Collider;

/// A behaviour or piece of data attached to a node. The scene calls the hooks:
/// - Awake once, when the node is first active in the hierarchy while in a scene;
/// - OnEnable after it and at every later activation (when `enabled`);
/// - Start once, at the beginning of the update phase of the first frame in which
///   the component is active and enabled, before any Update of that frame;
/// - Update / FixedUpdate / LateUpdate every frame or fixed step while active and enabled;
/// - OnDisable at every deactivation and before destruction, then OnDestroy.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    // Components come in runs from the block pool, like nodes: the same kind of
    // component of cars made one after another lies side by side, so a frame's pass
    // over them walks memory in order, and a spawn reuses a gone car's blocks.
    static void* operator new(std::size_t bytes) { return BlockPool::AllocateLineAligned(bytes); }
    static void* operator new(std::size_t bytes, std::align_val_t) { return BlockPool::AllocateLineAligned(bytes); }
    static void operator delete(void* component, std::size_t bytes) noexcept {
        BlockPool::FreeLineAligned(component, bytes);
    }
    static void operator delete(void* component, std::size_t bytes, std::align_val_t) noexcept {
        BlockPool::FreeLineAligned(component, bytes);
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A type that keeps one of these three defaults drops out of that phase after the
    // first call, so the frame loop never visits it there again: an override must
    // not call them.
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// A trigger contact began between this node's collider and `other`.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    /// Called on a copy (CopyTree, Instantiate) once every field of the copied tree is
    /// copied, before any hook runs, with the component it was copied from: what the
    /// original built from those fields (a table, a mesh) may be taken over instead of
    /// being built again.
    virtual void CopiedFrom(const Component& original) { (void)original; }

    bool enabled() const { return enabledFlag; }
    void setEnabled(bool value);

    /// Made at run time by another component that makes it again whenever its node is
    /// created (a renderer for a mesh built in code): content files and copies leave it out.
    bool madeAtRunTime = false;
    /// Enabled, and its node active in the hierarchy of a scene.
    bool isActiveAndEnabled() const { return isOn; }

    Node& node() const { return *owner; }
    /// The scene of its node, or null while the node is in no scene.
    Scene* scene() const;
    const std::string& name() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    /// Counts the times this component was cut off by deactivation or destruction;
    /// routines started on it end when it changes.
    std::uint32_t interruptions() const { return interruptCount; }
    bool isDestroyed() const { return destroyed; }
    bool hasStarted() const { return started; }
    /// Its place in the scene's creation order (earlier made, smaller); -1 outside a scene.
    int sceneOrder() const { return sceneIndex; }

private:
    friend class Node;
    friend class Scene;

    /// The frame phases that walk their own lists of components.
    enum Phase { FixedPhase, UpdatePhase, LatePhase, PhaseCount };
    /// Called by a default hook: this type has nothing to do in `phase`.
    void LeavePhase(Phase phase);

    Node* owner = nullptr;
    bool enabledFlag = true;
    bool awoken = false;
    bool isOn = false;  // OnEnable has run and OnDisable has not run since
    bool started = false;
    bool destroyed = false;  // destruction requested (end of frame) or done
    bool removing = false;   // its OnDisable/OnDestroy are running
    std::uint32_t interruptCount = 0;
    int sceneIndex = -1;  // position in the scene's creation-ordered list
    int startIndex = -1;  // position in the scene's list awaiting Start, or -1
    int phaseIndex[PhaseCount] = {-1, -1, -1};  // position in each phase's list, or -1
    std::uint8_t emptyPhases = 0;                // bit per phase whose hook is the default
};

}  // namespace platform

#include "platform/core/Node.h"

namespace platform {

template <class T>
T* Component::GetComponent() const {
    return owner->template GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->template GetComponentInChildren<T>(includeInactive);
}

template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner->template GetComponentsInChildren<T>(includeInactive);
}

}  // namespace platform
