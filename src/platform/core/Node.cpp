/*
 * Implements the scene tree: parents own their children, and a node in a scene passes activation
 * and root ownership through that scene, while a detached tree updates its own flags. Only local
 * position, rotation and scale are set directly; world setters convert into the parent's space
 * first. Each local change marks the subtree dirty, and the next world read derives matrices from
 * the parent downwards under a new version number. Code that changes a local field or a parent
 * must therefore call MarkWorldDirty.
 */
#include "platform/core/Node.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/math/Rotation.h"
#include "platform/math/TransformCompose.h"

namespace platform {

static_assert(alignof(Node) <= BlockPool::kLineAlignment, "the block pool aligns nodes to a cache line only");

Node::Node(std::string nodeName) : name(std::move(nodeName)) {}

Node::~Node() {
    // Refs read empty before any child or component goes, so no destructor sees a
    // half-destroyed parent through a reference.
    ClearHandle();
    // Children go before this node's own components, whatever order the members are declared in.
    childNodes.clear();
    componentList.clear();
}

Node& Node::AddChild(std::string childName) { return AddChild(std::make_unique<Node>(std::move(childName))); }

Node& Node::AddChild(std::unique_ptr<Node> child) {
    // Taken before the move, which leaves `child` null; `child` must not be null on entry.
    Node& ref = *child;
    if (owningScene) return owningScene->Attach(std::move(child), this);
    child->parentNode = this;
    childNodes.push_back(std::move(child));
    ref.RefreshActiveInTree(activeInTree);
    ref.MarkWorldDirty();
    return ref;
}

// Sets flags only and calls no hook. A child keeps its own activeFlag, so one switched off by
// itself stays off when its parent comes back.
void Node::RefreshActiveInTree(bool parentActive) {
    activeInTree = activeFlag && parentActive;
    for (auto& c : childNodes) c->RefreshActiveInTree(activeInTree);
}

// Checks everything that can be refused, notes the world pose, moves ownership, then rebuilds the
// local pose and the active state. With worldPositionStays false the local values are kept, so the
// node moves along into the new parent's space.
void Node::SetParent(Node* newParent, bool worldPositionStays) {
    if (newParent == parentNode) return;
    // Two detached nodes both have a null scene and pass this test, so a child can move between
    // detached trees.
    if (newParent && newParent->owningScene != owningScene) {
        Log::Error("SetParent: the new parent is in another scene (or in none); use AddChild for detached trees", this);
        return;
    }
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        Log::Error("SetParent: a node cannot become a child of itself or of its descendants", this);
        return;
    }
    if (!newParent && !owningScene) {
        // Only a scene can own a root: the node would be lost.
        Log::Error("SetParent: a node outside a scene cannot become a root; keep it in its tree", this);
        return;
    }
    // Read while the old parent is still attached; after the move these would give the pose under
    // the new one.
    const glm::vec3 worldPos = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();

    // Holds the node while it is in no list; otherwise erasing its old slot would destroy it.
    std::unique_ptr<Node> self;
    if (parentNode) {
        auto& siblings = parentNode->childNodes;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == this; });
        self = std::move(*it);
        siblings.erase(it);
    } else if (owningScene) {
        self = owningScene->Extract(*this);
    } else {
        Log::Error("SetParent: a detached root is owned elsewhere; use AddChild to hand it over", this);
        return;
    }

    parentNode = newParent;
    if (newParent) {
        newParent->childNodes.push_back(std::move(self));
    } else {
        owningScene->rootNodes.push_back(std::move(self));
    }

    if (worldPositionStays) {
        const glm::quat parentRot = newParent ? newParent->rotation() : glm::quat(1, 0, 0, 0);
        const glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1);
        localRot = glm::normalize(glm::inverse(parentRot) * worldRotation);
        localPos = newParent ? newParent->InverseTransformPoint(worldPos) : worldPos;
        // Divides by the size of the parent's scale and puts the sign back: world 6 under parent
        // -2 gives 6 / 2 * -1 = -3, and -3 * -2 is 6 again. The small floor avoids division by
        // zero; a parent scale of 0 gives 0.
        localScl = worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-12f)) * glm::sign(parentScale);
    }
    MarkWorldDirty();

    // A root has no parent to switch it off, so it counts as having an active one.
    const bool parentActive = newParent ? newParent->activeInTree : true;
    if (owningScene) {
        owningScene->ApplyActiveChange(*this, parentActive);
    } else {
        RefreshActiveInTree(parentActive);
    }
}

int Node::GetSiblingIndex() const {
    // A detached root has no siblings: the search runs over its own children, does not find it,
    // and the result is 0.
    const auto& siblings = parentNode ? parentNode->childNodes
                                      : (owningScene ? owningScene->rootNodes : childNodes);
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    auto* siblings = parentNode ? &parentNode->childNodes : (owningScene ? &owningScene->rootNodes : nullptr);
    if (!siblings) return;
    const int from = GetSiblingIndex();
    const int last = static_cast<int>(siblings->size()) - 1;
    // The list holds at least this node, so `last` is never negative and the clamp range is valid.
    const int to = std::clamp(index, 0, last);
    if (from == to) return;
    auto moving = std::move((*siblings)[from]);
    siblings->erase(siblings->begin() + from);
    // `to` is the final place, counted after removal: moving A to 2 in A, B, C, D leaves B, C, D,
    // then gives B, C, A, D.
    siblings->insert(siblings->begin() + to, std::move(moving));
}

// Relies on the clamp in SetSiblingIndex to turn the huge index into the last place.
void Node::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

// Walks down one name per slash, so "a/b" is the child b of the child a. Among children of the
// same name only the first is followed, even if a later one holds the rest of the path. An empty
// path gives this node, and a missing part gives null.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& c : current->childNodes)
            if (c->name == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Node*>(current);
}

// True at any depth below `ancestor`, but false for the node itself, which is why SetParent tests
// that case separately.
bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* n = parentNode; n; n = n->parentNode)
        if (n == &ancestor) return true;
    return false;
}

Node& Node::root() {
    Node* n = this;
    while (n->parentNode) n = n->parentNode;
    return *n;
}

void Node::SetActive(bool value) {
    if (activeFlag == value) return;
    // Set before the refresh, which works out the tree state from this flag.
    activeFlag = value;
    const bool parentActive = parentNode ? parentNode->activeInTree : true;
    if (owningScene) {
        owningScene->ApplyActiveChange(*this, parentActive);
    } else {
        RefreshActiveInTree(parentActive);
    }
}

// Transform -----------------------------------------------------------------

namespace {
// Versions are unique across all nodes, so a node moved under a new parent can never
// mistake that parent's transform for the one it saw before.
std::uint64_t lastWorldVersion = 0;
}  // namespace

// The early return needs every node below a dirty one to be dirty too. DeriveWorld keeps that true
// by updating the parent before it marks a node as current.
void Node::MarkWorldDirty() {
    if (worldDirty) return;  // and so is everything below it
    worldDirty = true;
    for (auto& child : childNodes) child->MarkWorldDirty();
}

void Node::DeriveWorld() const {
    const glm::mat4 local = ComposeLocalMatrix(localPos, localRot, localScl);
    if (const Node* p = parentNode) {
        p->UpdateWorld();
        worldMatrix = MultiplyMatrices(p->worldMatrix, local);
        // Rotation is carried as its own product instead of being taken from the matrix, so scale
        // does not disturb it.
        worldRot = glm::normalize(p->worldRot * localRot);
    } else {
        worldMatrix = local;
        worldRot = localRot;
    }
    worldDirty = false;
    worldVersion = ++lastWorldVersion;
}

void Node::setLocalPosition(const glm::vec3& value) {
    localPos = value;
    MarkWorldDirty();
}

void Node::setLocalRotation(const glm::quat& value) {
    // Kept at unit length, so that repeated turns do not build up rounding error.
    localRot = glm::normalize(value);
    MarkWorldDirty();
}

void Node::setLocalScale(const glm::vec3& value) {
    localScl = value;
    MarkWorldDirty();
}

glm::vec3 Node::localEulerAngles() const { return EulerFromQuaternion(localRot); }
void Node::setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(QuaternionFromEuler(degrees)); }

const glm::mat4& Node::localToWorldMatrix() const {
    UpdateWorld();
    return worldMatrix;
}

glm::mat4 Node::worldToLocalMatrix() const {
    // Cars placed under one parent ask for its inverse over and over: the last one
    // worked out is kept by its world version, unique across nodes and time.
    static std::uint64_t invertedVersion = 0;
    static glm::mat4 inverted{1};
    // Must come before the comparison, because it may derive the matrix and so change
    // worldVersion. Versions are handed out from 1, so the starting 0 matches none of them. There
    // is one slot for all nodes: asking two parents in turn inverts each time.
    const glm::mat4& world = localToWorldMatrix();
    if (invertedVersion != worldVersion) {
        inverted = glm::inverse(world);
        invertedVersion = worldVersion;
    }
    return inverted;
}

glm::vec3 Node::position() const { return glm::vec3(localToWorldMatrix()[3]); }

glm::quat Node::rotation() const {
    UpdateWorld();
    return worldRot;
}

glm::vec3 Node::eulerAngles() const { return EulerFromQuaternion(rotation()); }

// Multiplies the local scales up to the root and ignores rotation, so under a turned parent with
// uneven scale it only approximates the matrix.
glm::vec3 Node::lossyScale() const {
    glm::vec3 s = localScl;
    for (const Node* n = parentNode; n; n = n->parentNode) s *= n->localScl;
    return s;
}

void Node::setPosition(const glm::vec3& value) {
    setLocalPosition(parentNode ? parentNode->InverseTransformPoint(value) : value);
}

void Node::setRotation(const glm::quat& value) {
    setLocalRotation(parentNode ? glm::inverse(parentNode->rotation()) * value : value);
}

void Node::setEulerAngles(const glm::vec3& degrees) { setRotation(QuaternionFromEuler(degrees)); }

void Node::SetPositionAndRotation(const glm::vec3& pos, const glm::quat& rot) {
    setPosition(pos);
    setRotation(rot);
}

// Built from rotation alone, so these axes keep unit length whatever the node's scale.
glm::vec3 Node::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Node::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Node::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Node::TransformPoint(const glm::vec3& local) const {
    // The 1 as fourth component brings in the translation; the vector forms below use 0 to leave
    // it out.
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1));
}

glm::vec3 Node::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1));
}

// Turns without scaling, so the length is kept, unlike TransformVector, which applies scale as
// well.
glm::vec3 Node::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

glm::vec3 Node::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

glm::vec3 Node::TransformVector(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 0));
}

glm::vec3 Node::InverseTransformVector(const glm::vec3& world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 0));
}

void Node::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    setRotation(LookRotation(dir, worldUp));
}

void Node::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    const glm::quat delta = QuaternionFromEuler(eulerDegrees);
    if (worldSpace) {
        // Multiplying on the left turns about the world axes; on the right, as below, about the
        // node's own axes.
        setRotation(delta * rotation());
    } else {
        setLocalRotation(localRot * delta);
    }
}

void Node::Translate(const glm::vec3& delta, bool worldSpace) {
    // A local delta is turned but not scaled: (0, 0, 1) moves a node of scale 2 by one world unit
    // along its forward axis.
    setPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

// Components ----------------------------------------------------------------

Component& Node::AddComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    // Set before the scene sees the component, since its node() dereferences the owner. In a
    // detached tree the component is only stored, with no registration or activation here.
    component->owner = this;
    componentList.push_back(std::move(component));
    if (owningScene) {
        owningScene->Register(ref);
        if (activeInTree) owningScene->Activate(ref);
    }
    return ref;
}

}  // namespace platform
