#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"

namespace platform {

class Scene;

/// A per-scene service stepped by the frame loop (the physics world is one).
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    /// Runs once per fixed step, after every FixedUpdate of that step.
    virtual void FixedStep(float dt) { (void)dt; }
    /// Stops the program (CRASHROADS_INVARIANT) when what the system keeps about the
    /// scene has fallen out of step with it; called by Scene::Validate.
    virtual void Validate(const Scene& scene) const { (void)scene; }
};

/// Owns the root nodes and the per-scene systems, and runs the component lifecycle.
/// Structural changes made from inside hooks are safe: the phases walk a
/// creation-ordered component list that tolerates additions and removals.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene that game-wide lookups search: the newest live scene.
    static Scene* Active();

    Node& CreateNode(std::string name, Node* parent = nullptr);
    /// Puts a detached node tree into the scene under `parent` (or as a root) and
    /// runs the creation steps (Awake, OnEnable) of its active part before returning.
    Node& Attach(std::unique_ptr<Node> tree, Node* parent = nullptr);
    const std::vector<std::unique_ptr<Node>>& roots() const { return rootNodes; }
    /// Copies a node tree (a template or a scene node) with its components' declared
    /// fields, points references inside it at the copies, and attaches the copy under
    /// `parent` (or as a root), running its creation steps before returning.
    /// Defined with the content code (platform/content/CopyTree.cpp).
    Node& Instantiate(const Node& templ, Node* parent = nullptr);

    /// Destruction at the end of the frame; null and repeated calls are ignored.
    void Destroy(Object* object);
    /// Destruction at once: OnDisable, OnDestroy, then the memory.
    void DestroyImmediate(Object* object);
    /// Destroys a node tree at once as DestroyImmediate does (its hooks run, references
    /// to it read empty, nothing in the scene finds it any more) but gives its memory
    /// back at the end of the next frame: for a large tree taken out in a frame that
    /// has much else to do (a level replaced by the next).
    void DestroyImmediateFreeingLater(Node& node);

    /// Lets go of a node or component that is in no scene (part of a detached tree);
    /// no hooks run, since none ran for it.
    static void DestroyOutsideScene(Object* object);

    /// First component of type T, in creation order, whose node is active in the
    /// hierarchy (or any, with `includeInactive`).
    template <class T>
    T* FindFirstObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    /// Calls `visit(T&)` for each component FindObjectsOfType would list, in the same
    /// order, without making the list (for work done every frame).
    template <class T, class Visit>
    void ForEachObjectOfType(Visit&& visit, bool includeInactive = false) const;

    /// The scene's system of type S, made on first use.
    template <class S>
    S& GetSystem();
    template <class S>
    S* FindSystem() const;

    // Frame phases, called by the Engine in its documented order.
    void RunFixedStep(float dt);
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void RunEndOfFrame();

    /// Checks the scene's bookkeeping against the scene itself: parent and child links,
    /// each component's node and place in the creation and phase lists, each node's
    /// cached world transform against a fresh one (a sixteenth of the nodes each time, in
    /// turn), and every system's own lists. Stops
    /// the program at the first fault; the frame loop calls it after every eighth frame when
    /// kDeepChecks is on. Defined in SceneValidation.cpp.
    void Validate() const;
    std::size_t liveComponentCount() const { return componentCount; }
    /// True while the scene is being destroyed (its nodes' OnDestroy hooks run then).
    bool isClosing() const { return closing; }

private:
    friend class Node;
    friend class Component;

    void Register(Component& c);
    void Unregister(Component& c);
    void SetSceneRecursive(Node& n);
    /// Re-derives activeInHierarchy below `root` and fires the enable/disable hooks
    /// for every node whose state changed.
    void ApplyActiveChange(Node& root, bool parentActive);
    void Activate(Component& c);
    void Deactivate(Component& c);
    /// Destroys a tree at once; its memory goes now, or with `keepMemory` at the end of
    /// the next frame.
    void DestroyNodeNow(Node& node, bool keepMemory = false);
    void DestroyComponentNow(Component& c);
    std::unique_ptr<Node> Extract(Node& node);
    void Compact();
    /// Takes `c` out of a phase's list for good (its hook there is the default).
    void LeavePhase(Component& c, Component::Phase phase);
    /// `c`'s hook for `phase` is the default: so is every component's of its type, and
    /// those still waiting in the list (never switched on, say) go at the end of a frame.
    void PhaseUnused(Component& c, Component::Phase phase);
    /// Takes out of one phase's list the components whose types were found to have
    /// nothing to do in it.
    void SweepUnusedPhases();
    template <Component::Phase P>
    void RunPhase();

    std::vector<std::unique_ptr<Node>> rootNodes;
    std::vector<Component*> components;  // creation order; null where one was removed
    std::size_t componentCount = 0;
    bool closing = false;
    // Validations so far: which share of the world transforms the next one checks.
    mutable std::uint64_t validations = 0;
    // Per phase, the components (in creation order) that may do something in it: the
    // phases walk only these, not every component in the scene.
    std::vector<Component*> phaseLists[Component::PhaseCount];
    std::size_t phaseGaps[Component::PhaseCount] = {};  // null entries in each list
    // The phases each type was found to leave (a bit per phase), and the types found
    // since each list was last swept of them.
    std::unordered_map<std::type_index, std::uint8_t> unusedPhasesByType;
    std::vector<const std::type_info*> unusedToSweep[Component::PhaseCount];
    std::vector<Component*> pendingStart;
    // Components switched on so far, and that count when the start list was last gone
    // through: until it changes, what is left on the list is off and has nothing to start.
    std::uint64_t switchOns = 0;
    std::uint64_t switchOnsAtStart = ~std::uint64_t{0};
    std::vector<Ref<Object>> pendingDestroy;
    // Trees destroyed with their memory kept: this frame's, and the last frame's, which
    // go at the end of this one.
    std::vector<std::unique_ptr<Node>> retired;
    std::vector<std::unique_ptr<Node>> retiredBefore;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systems;
    Scene* previousActive = nullptr;
    // The nodes an activity change switched off and on, one pair of lists per nesting
    // level (a hook may switch other nodes); kept, so steady frames allocate nothing.
    std::deque<std::vector<Ref<Node>>> activeChangeLists;
    std::size_t activeChangeDepth = 0;
};

/// Destroys a node or component at the end of the frame.
void Destroy(Object* object);
inline void Destroy(Object& object) { Destroy(&object); }
/// Destroys a node or component at once.
void DestroyImmediate(Object* object);
inline void DestroyImmediate(Object& object) { DestroyImmediate(&object); }

template <class T>
T* Scene::FindFirstObjectOfType(bool includeInactive) const {
    for (Component* c : components) {
        if (!c || c->destroyed || c->node().isDestroyed()) continue;
        if (!includeInactive && !c->node().activeInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : components) {
        if (!c || c->destroyed || c->node().isDestroyed()) continue;
        if (!includeInactive && !c->node().activeInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
}

template <class T, class Visit>
void Scene::ForEachObjectOfType(Visit&& visit, bool includeInactive) const {
    for (Component* c : components) {
        if (!c || c->destroyed || c->node().isDestroyed()) continue;
        if (!includeInactive && !c->node().activeInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) visit(*t);
    }
}

template <class S>
S& Scene::GetSystem() {
    if (S* s = FindSystem<S>()) return *s;
    auto system = std::make_unique<S>(*this);
    S& ref = *system;
    systems.emplace_back(std::type_index(typeid(S)), std::move(system));
    return ref;
}

template <class S>
S* Scene::FindSystem() const {
    for (auto& [type, system] : systems)
        if (type == std::type_index(typeid(S))) return static_cast<S*>(system.get());
    return nullptr;
}

}  // namespace platform
