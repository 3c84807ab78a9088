/*
 * Keeps a tree of nodes and drives the hooks of their components from creation to destruction.
 * Attaching a tree registers its components, then ApplyActiveChange runs Awake and OnEnable where
 * the nodes are active. The frame phases call only components that are switched on, from lists
 * kept in creation order. A component holds its own index into those lists, so leaving one just
 * nulls the slot, and RunEndOfFrame closes the gaps later. Destroy queues a target in the scene
 * for RunEndOfFrame, while DestroyImmediate runs its hooks and removes it at once.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform {

namespace {

Scene* activeScene = nullptr;

// Null for a detached node or component, and for an object that is neither, such as an asset.
Scene* SceneOf(Object* object) {
    if (auto* n = dynamic_cast<Node*>(object)) return n->scene();
    if (auto* c = dynamic_cast<Component*>(object)) return c->scene();
    return nullptr;
}

void CollectPreOrder(Node& n, std::vector<Node*>& out) {
    out.push_back(&n);
    for (auto& c : n.children()) CollectPreOrder(*c, out);
}

}  // namespace

Scene::Scene() : previousActive(activeScene) {
    activeScene = this;
    for (auto& types : unusedToSweep) types.reserve(64);  // marked in frames, which allocate nothing
}

Scene::~Scene() {
    closing = true;
    // Nodes first: their colliders leave the physics world while it still exists.
    while (!rootNodes.empty()) DestroyNodeNow(*rootNodes.back());
    // Retired trees are freed while the systems still exist; left to member destruction, the
    // systems, declared later, would go first.
    retired.clear();
    retiredBefore.clear();
    systems.clear();
    // A scene that is no longer the active one leaves the pointer alone when it closes.
    if (activeScene == this) activeScene = previousActive;
}

Scene* Scene::Active() { return activeScene; }

Node& Scene::CreateNode(std::string name, Node* parent) {
    return Attach(std::make_unique<Node>(std::move(name)), parent);
}

// Registers a node's components before those of its children, which fixes the creation order that
// phases and lookups follow.
void Scene::SetSceneRecursive(Node& n) {
    n.owningScene = this;
    n.activeInTree = false;  // so that ApplyActiveChange sees every active node switch on
    for (auto& c : n.componentList) Register(*c);
    for (auto& child : n.childNodes) SetSceneRecursive(*child);
}

Node& Scene::Attach(std::unique_ptr<Node> tree, Node* parent) {
    Node& ref = *tree;
    if (ref.owningScene) {
        Log::Error("Attach: the node is already in a scene", &ref);
        return ref;
    }
    SetSceneRecursive(ref);
    ref.parentNode = parent;
    if (parent) {
        parent->childNodes.push_back(std::move(tree));
    } else {
        rootNodes.push_back(std::move(tree));
    }
    ref.MarkWorldDirty();
    // The tree is linked in before any hook runs, so Awake and OnEnable find it under its parent.
    // A root counts as having an active parent; under an inactive parent no hook runs yet.
    ApplyActiveChange(ref, parent ? parent->activeInTree : true);
    return ref;
}

void Scene::Register(Component& c) {
    // A component that already has a place keeps it, so registering twice adds no second entry.
    if (c.sceneIndex >= 0) return;
    c.sceneIndex = static_cast<int>(components.size());
    components.push_back(&c);
    ++componentCount;
    // The type's entry is made here, with the component: a frame that finds the type
    // has nothing to do in a phase then only marks it.
    c.emptyPhases = static_cast<std::uint8_t>(c.emptyPhases | unusedPhasesByType[typeid(c)]);
    for (int phase = 0; phase < Component::PhaseCount; ++phase) {
        // A set bit keeps the component out of that list: with emptyPhases at 5 (bits 0 and 2), it
        // joins list 1 but neither list 0 nor list 2.
        if (c.emptyPhases & (1u << phase)) continue;
        c.phaseIndex[phase] = static_cast<int>(phaseLists[phase].size());
        phaseLists[phase].push_back(&c);
    }
}

// Nulls the entry instead of erasing it, because RunPhase may be walking the list and other
// components hold indices into it. A second call finds -1 and does nothing, so phaseGaps counts a
// gap once.
void Scene::LeavePhase(Component& c, Component::Phase phase) {
    int& index = c.phaseIndex[phase];
    if (index < 0) return;
    phaseLists[phase][static_cast<std::size_t>(index)] = nullptr;
    index = -1;
    ++phaseGaps[phase];
}

void Scene::PhaseUnused(Component& c, Component::Phase phase) {
    const auto bit = static_cast<std::uint8_t>(1u << phase);
    // Only the first report for a type and phase queues a sweep. Components of that type
    // registered later read the bit in Register and never join the list.
    if (auto known = unusedPhasesByType.find(typeid(c)); known != unusedPhasesByType.end() && !(known->second & bit)) {
        known->second = static_cast<std::uint8_t>(known->second | bit);
        unusedToSweep[phase].push_back(&typeid(c));
    }
    LeavePhase(c, phase);
}

void Scene::SweepUnusedPhases() {
    // One list a frame at most: a sweep reads every entry, and types are found in bulk
    // in a level's first frames.
    for (int phase = 0; phase < Component::PhaseCount; ++phase) {
        std::vector<const std::type_info*>& types = unusedToSweep[phase];
        if (types.empty()) continue;
        const auto bit = static_cast<std::uint8_t>(1u << phase);
        for (Component* c : phaseLists[phase]) {
            if (!c) continue;
            const std::type_info& type = typeid(*c);
            if (std::find_if(types.begin(), types.end(), [&](const std::type_info* t) { return *t == type; }) ==
                types.end())
                continue;
            c->emptyPhases = static_cast<std::uint8_t>(c->emptyPhases | bit);
            // Only nulls the entry, so the loop over this same list stays valid.
            LeavePhase(*c, static_cast<Component::Phase>(phase));
        }
        types.clear();
        // Types queued for later phases wait for a following frame.
        return;
    }
}

// Must run before the component's memory goes, since these lists hold plain pointers. Entries
// become null so that loops in progress can pass over them.
void Scene::Unregister(Component& c) {
    if (c.sceneIndex < 0) return;
    components[c.sceneIndex] = nullptr;
    c.sceneIndex = -1;
    --componentCount;
    for (int phase = 0; phase < Component::PhaseCount; ++phase) LeavePhase(c, static_cast<Component::Phase>(phase));
    if (c.startIndex >= 0) {
        pendingStart[static_cast<std::size_t>(c.startIndex)] = nullptr;
        c.startIndex = -1;
    }
}

void Scene::Activate(Component& c) {
    if (c.destroyed || c.removing) return;
    // Awake runs once, when the node is first active, even if the component itself is disabled.
    if (!c.awoken) {
        c.awoken = true;
        c.startIndex = static_cast<int>(pendingStart.size());
        // Queued before Awake runs, so components that Awake creates and activates come later in
        // the start order.
        pendingStart.push_back(&c);
        c.Awake();
    }
    // Read after Awake, which may have disabled the component or switched its node off.
    if (c.enabledFlag && !c.isOn && c.owner->activeInTree && !c.removing) {
        c.isOn = true;
        // Tells RunStart that its list is worth walking again.
        ++switchOns;
        c.OnEnable();
    }
}

void Scene::Deactivate(Component& c) {
    ++c.interruptCount;
    if (c.isOn) {
        // Cleared before the hook, so a nested Deactivate does not call OnDisable twice.
        c.isOn = false;
        c.OnDisable();
    }
}

void Scene::ApplyActiveChange(Node& root, bool parentActive) {
    // Each nesting level has its own pair: level 0 uses lists 0 and 1, level 1 uses 2 and 3.
    // Growing a deque at its end leaves references to its elements valid, so the outer call's
    // lists survive a nested call; a vector would move them.
    if (activeChangeLists.size() < 2 * (activeChangeDepth + 1)) activeChangeLists.resize(2 * (activeChangeDepth + 1));
    std::vector<Ref<Node>>& switchedOn = activeChangeLists[2 * activeChangeDepth];
    std::vector<Ref<Node>>& switchedOff = activeChangeLists[2 * activeChangeDepth + 1];
    switchedOn.clear();
    switchedOff.clear();
    struct Nesting {
        std::size_t& depth;
        explicit Nesting(std::size_t& d) : depth(d) { ++depth; }
        ~Nesting() { --depth; }
    } nesting(activeChangeDepth);
    auto walk = [&](auto& self, Node& n, bool pa) -> void {
        const bool was = n.activeInTree;
        n.activeInTree = n.activeFlag && pa;
        // Only real changes are listed: a child with its own flag off was inactive before and
        // stays so when its parent is switched on, and gets no hooks.
        if (was != n.activeInTree) (n.activeInTree ? switchedOn : switchedOff).emplace_back(&n);
        for (auto& child : n.childNodes) self(self, *child, n.activeInTree);
    };
    // All states are settled before the first hook runs, so hooks see the finished tree. The lists
    // hold Refs because a hook may destroy nodes still waiting in them.
    walk(walk, root, parentActive);

    for (auto& ref : switchedOff) {
        Node* n = ref.get();
        if (!n) continue;
        for (std::size_t i = 0; i < n->componentList.size(); ++i) Deactivate(*n->componentList[i]);
    }
    for (auto& ref : switchedOn) {
        Node* n = ref.get();
        if (!n || n->beingDestroyed) continue;
        // Stops as soon as a hook switches the node off again; the nested change has then handled
        // the components already on.
        for (std::size_t i = 0; i < n->componentList.size() && n->activeInTree; ++i)
            Activate(*n->componentList[i]);
    }
}

void Scene::Destroy(Object* object) {
    if (!object) return;
    if (auto* node = dynamic_cast<Node*>(object)) {
        if (node->destroyRequested) return;
        if (!node->owningScene) {
            DestroyOutsideScene(node);
            return;
        }
        // Only marks the node: its hooks run at the end of the frame, and further Destroy calls
        // return early.
        node->destroyRequested = true;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->destroyed) return;
        if (!c->owner || !c->owner->owningScene) {
            DestroyOutsideScene(c);
            return;
        }
        c->destroyed = true;
    } else {
        Log::Error("Destroy: only nodes and components can be destroyed");
        return;
    }
    // Held as a Ref, so a target destroyed at once in the meantime reads null when the queue is
    // emptied.
    pendingDestroy.emplace_back(object);
}

void Scene::DestroyImmediate(Object* object) {
    if (!object) return;
    if (SceneOf(object) != this) {
        DestroyOutsideScene(object);
    } else if (auto* node = dynamic_cast<Node*>(object)) {
        DestroyNodeNow(*node);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(*c);
    } else {
        Log::Error("DestroyImmediate: only nodes and components can be destroyed");
    }
}

// Hands ownership to the caller without running hooks or unregistering anything; null when the
// node is not in its expected list.
std::unique_ptr<Node> Scene::Extract(Node& node) {
    auto& list = node.parentNode ? node.parentNode->childNodes : rootNodes;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &node; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    list.erase(it);
    return owned;
}

void Scene::DestroyImmediateFreeingLater(Node& node) {
    if (SceneOf(&node) == this) {
        DestroyNodeNow(node, true);
    } else {
        DestroyImmediate(&node);  // not ours: let go of it as DestroyImmediate does
    }
}

void Scene::DestroyNodeNow(Node& node, bool keepMemory) {
    if (node.beingDestroyed) return;
    std::vector<Node*> subtree;
    CollectPreOrder(node, subtree);
    // Marks the whole tree before any hook runs, so a hook that destroys a node inside it returns
    // early and the pointers in `subtree` stay valid.
    for (Node* n : subtree) n->beingDestroyed = n->destroyRequested = true;

    if (node.owningScene) {
        for (Node* n : subtree)
            for (std::size_t i = 0; i < n->componentList.size(); ++i) {
                Component& c = *n->componentList[i];
                c.destroyed = c.removing = true;
                // The first pass switches off the whole tree, so no OnDestroy runs while another
                // of its components is still on.
                Deactivate(c);
            }
        for (Node* n : subtree)
            for (std::size_t i = 0; i < n->componentList.size(); ++i) {
                Component& c = *n->componentList[i];
                // OnDestroy pairs with Awake: a component whose node was never active gets
                // neither.
                if (c.awoken) c.OnDestroy();
            }
        for (Node* n : subtree)
            for (auto& c : n->componentList) Unregister(*c);
    }

    std::unique_ptr<Node> owned;
    if (node.parentNode) {
        auto& siblings = node.parentNode->childNodes;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == &node; });
        if (it != siblings.end()) {
            // Taken out of the list before it is freed, so the siblings no longer include the node
            // when its destructors run.
            owned = std::move(*it);
            siblings.erase(it);
        }
    } else {
        owned = Extract(node);
    }
    if (keepMemory && owned) {
        // Gone for every reference now, as the destructors would have made it.
        for (Node* n : subtree) {
            // Moves the slot's generation on, say from 4 to 5, so Refs holding 4 read empty. When
            // the destructor clears the handle later it finds 5, not 4, and leaves it; the slot is
            // reusable only from then on.
            for (auto& c : n->componentList) c->ClearHandle();
            n->ClearHandle();
        }
        retired.push_back(std::move(owned));
    }
    owned.reset();
}

void Scene::DestroyComponentNow(Component& c) {
    if (c.removing) return;
    c.destroyed = c.removing = true;
    Node* owner = c.owner;
    if (owner && owner->owningScene) {
        Deactivate(c);
        if (c.awoken) c.OnDestroy();
        Unregister(c);
    }
    if (!owner) return;
    auto& list = owner->componentList;
    // Looked up after the hooks, which may have changed the list. Erasing the entry frees the
    // component, so `c` must not be used afterwards.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

template <Component::Phase P>
void Scene::RunPhase() {
    // By index: hooks may add components (appended, run this frame) or remove them.
    std::vector<Component*>& list = phaseLists[P];
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        // A component whose Start has not run is passed over, even one appended during this walk.
        if (!c || !c->isOn || !c->started) continue;
        if constexpr (P == Component::FixedPhase) {
            c->FixedUpdate();
        } else if constexpr (P == Component::UpdatePhase) {
            c->Update();
        } else {
            c->LateUpdate();
        }
    }
}

void Scene::RunFixedStep(float dt) {
    RunPhase<Component::FixedPhase>();
    // By index, because a step may create a system and make the vector grow.
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i].second->FixedStep(dt);
}

void Scene::RunStart() {
    // The stored count begins at the largest value, so the first call always walks the list.
    if (switchOns == switchOnsAtStart) return;
    switchOnsAtStart = switchOns;  // one switched on by a Start below brings the next frame here
    for (std::size_t i = 0; i < pendingStart.size(); ++i) {
        Component* c = pendingStart[i];
        if (!c) continue;
        if (c->started) {
            pendingStart[i] = nullptr;
            c->startIndex = -1;
        } else if (c->isOn) {
            // Marked started and taken off the list before the hook, so whatever Start does cannot
            // queue or start it again. Components that Start adds are reached by this same loop if
            // they are on.
            c->started = true;
            pendingStart[i] = nullptr;
            c->startIndex = -1;
            c->Start();
        }
    }
    std::erase(pendingStart, nullptr);
    // Components still off keep their order but move down: [null, A, null, B] becomes [A, B] with
    // indices 0 and 1.
    for (std::size_t i = 0; i < pendingStart.size(); ++i) pendingStart[i]->startIndex = static_cast<int>(i);
}

void Scene::RunUpdate() { RunPhase<Component::UpdatePhase>(); }

void Scene::RunLateUpdate() { RunPhase<Component::LatePhase>(); }

void Scene::RunEndOfFrame() {
    // Hooks of destroyed objects may destroy more; those go in the same frame.
    while (!pendingDestroy.empty()) {
        std::vector<Ref<Object>> batch;
        // Swapped out first, because hooks add to pendingDestroy while the batch is walked.
        batch.swap(pendingDestroy);
        for (auto& ref : batch) DestroyImmediate(ref.get());
    }
    retiredBefore.clear();
    // A tree retired in frame 10 moves here at the end of 10 and is freed at the end of 11.
    retiredBefore.swap(retired);
    // Before Compact, which can then close the gaps the sweep leaves.
    SweepUnusedPhases();
    Compact();
}

void Scene::Compact() {
    // With 100 entries, 49 live ones trigger a rebuild and 50 do not. Erasing keeps creation
    // order, but each later index shifts and must be written again.
    if (components.size() > 64 && componentCount < components.size() / 2) {
        std::erase(components, nullptr);
        for (std::size_t i = 0; i < components.size(); ++i) components[i]->sceneIndex = static_cast<int>(i);
    }
    for (int phase = 0; phase < Component::PhaseCount; ++phase) {
        std::vector<Component*>& list = phaseLists[phase];
        // Here 50 gaps in 100 entries are enough. This must not happen during a phase, whose loop
        // index would then skip components.
        if (list.size() <= 64 || phaseGaps[phase] < list.size() / 2) continue;
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->phaseIndex[phase] = static_cast<int>(i);
        phaseGaps[phase] = 0;
    }
}

void Scene::DestroyOutsideScene(Object* object) {
    // A detached tree runs no hooks, so there is nothing to call: just let go.
    if (auto* c = dynamic_cast<Component*>(object)) {
        c->destroyed = c->removing = true;
        std::erase_if(c->owner->componentList, [&](auto& p) { return p.get() == c; });
    } else if (auto* n = dynamic_cast<Node*>(object)) {
        if (!n->parentNode) {
            Log::Error("Destroy: a detached root is owned elsewhere and cannot be destroyed here", n);
            return;
        }
        // Dropping the owning pointer frees the whole subtree, as nodes own their children.
        std::erase_if(n->parentNode->childNodes, [&](auto& p) { return p.get() == n; });
    }
}

void Destroy(Object* object) {
    if (!object) return;
    // Uses the scene the object belongs to, which need not be the active one.
    if (Scene* scene = SceneOf(object)) {
        scene->Destroy(object);
    } else {
        Scene::DestroyOutsideScene(object);
    }
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    if (Scene* scene = SceneOf(object)) {
        scene->DestroyImmediate(object);
    } else {
        Scene::DestroyOutsideScene(object);
    }
}

}  // namespace platform
