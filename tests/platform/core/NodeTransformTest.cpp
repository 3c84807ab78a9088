/*
 * Checks that a node's world position, rotation and scale follow from its own local values and
 * those of its ancestors. Several tests read world values first, so that they may be cached, then
 * change something higher up and read again, which would expose a stale result. World setters,
 * reparenting, LookAt, Rotate and Translate are checked by reading back the transform they leave.
 * Nodes belong to the fixture's scene, save for the detached trees, which a test owns until Attach
 * takes them over.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/math/Rotation.h"
#include "support/SceneFixture.h"
#include "support/VectorExpect.h"

using namespace platform;

namespace {

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    testing_support::ExpectVecNear(actual, expected, tolerance);
}

// Compares the turn between the two, in degrees, rather than their components, so rounding in a
// chain of rotations does not matter.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) { EXPECT_LT(Angle(a, b), 1e-2f); }

using NodeTransformTest = testing_support::SceneFixture;

// Parent at (10, 0, 0), turned 90 degrees right, scaled 2: its local +z is world +x.
struct Parented {
    Node& parent;
    Node& child;
};

// The child sits one unit along the parent's local +z, which the scale makes two world units along
// +x: 10 + 2 puts it at x = 12.
Parented MakeParented(NodeTransformTest& t, Node& parent) {
    parent.setLocalPosition({10, 0, 0});
    parent.setLocalEulerAngles({0, 90, 0});
    parent.setLocalScale({2, 2, 2});
    Node& child = parent.AddChild("child");
    child.setLocalPosition({0, 0, 1});
    (void)t;
    return {parent, child};
}

TEST_F(NodeTransformTest, ChildWorldTransformComposesTheParents) {
    auto [parent, child] = MakeParented(*this, CreateNode("parent"));
    ExpectVec(child.position(), {12, 0, 0});
    ExpectVec(child.forward(), {1, 0, 0});
    ExpectVec(child.right(), {0, 0, -1});
    ExpectVec(child.up(), {0, 1, 0});
    ExpectVec(child.lossyScale(), {2, 2, 2});
    ExpectVec(child.eulerAngles(), {0, 90, 0});

    // The pitch is set as -10 and reads back as 350, since angles are reported from 0 up to 360.
    // The parent's yaw of 90 shows in the world angles only.
    child.setLocalEulerAngles({-10, 0, 0});
    ExpectVec(child.eulerAngles(), {350, 90, 0}, 1e-3f);
    ExpectVec(child.localEulerAngles(), {350, 0, 0}, 1e-3f);

    ExpectVec(child.TransformPoint({0, 0, 0}), child.position());
    // Scale comes first, then turn, then offset: (1, 0, 0) becomes (2, 0, 0), the yaw takes that
    // to (0, 0, -2), and the parent's position adds 10 to x.
    ExpectVec(parent.TransformPoint({1, 0, 0}), {10, 0, -2});
    ExpectVec(parent.InverseTransformPoint({10, 0, -2}), {1, 0, 0});
    // directions ignore scale
    ExpectVec(parent.TransformDirection({0, 0, 1}), {1, 0, 0});
    // vectors are scaled
    ExpectVec(parent.TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectVec(parent.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
    ExpectVec(parent.InverseTransformVector({2, 0, 0}), {0, 0, 1});
}

TEST_F(NodeTransformTest, MovingAnAncestorMovesEveryDescendant) {
    Node& root = CreateNode("root");
    Node& mid = root.AddChild("mid");
    Node& leaf = mid.AddChild("leaf");
    leaf.setLocalPosition({0, 0, 5});
    ExpectVec(leaf.position(), {0, 0, 5});  // caches the world transforms
    // From here each change is made to an ancestor and read at the leaf, with no read of the nodes
    // between. The yaw swings the leaf's offset of 5 from +z to +x.
    root.setLocalEulerAngles({0, 90, 0});
    ExpectVec(leaf.position(), {5, 0, 0});
    mid.setLocalPosition({0, 1, 0});
    ExpectVec(leaf.position(), {5, 1, 0});
    root.setLocalPosition({0, 0, 3});
    ExpectVec(leaf.position(), {5, 1, 3});
    ExpectVec(leaf.forward(), {1, 0, 0});
}

TEST_F(NodeTransformTest, CachedWorldsNoticeChangesMadeAboveThemWhileOthersWereRead) {
    Node& root = CreateNode("root");
    Node& mid = root.AddChild("mid");
    Node& a = mid.AddChild("a");
    Node& b = mid.AddChild("b");
    a.setLocalPosition({1, 0, 0});
    b.setLocalPosition({0, 0, 1});
    ExpectVec(a.position(), {1, 0, 0});
    ExpectVec(b.position(), {0, 0, 1});
    // The sibling's read brings the shared ancestors up to date first.
    root.setLocalPosition({0, 5, 0});
    ExpectVec(b.position(), {0, 5, 1});
    ExpectVec(a.position(), {1, 5, 0});
    // A change two levels up, read through a node never read before.
    Node& c = b.AddChild("c");
    // The yaw takes c's inherited offset (0, 0, 1) to (1, 0, 0) and a's (1, 0, 0) to (0, 0, -1);
    // the root still adds 5 to y.
    mid.setLocalEulerAngles({0, 90, 0});
    ExpectVec(c.position(), {1, 5, 0});
    ExpectVec(a.position(), {0, 5, -1});

    // Moved under a parent whose world was derived at the same time as the old one's.
    Node& other = CreateNode("other");
    other.setLocalPosition({100, 0, 0});
    ExpectVec(other.position(), {100, 0, 0});
    // Reads a while both its present parent and the next one are up to date, so that only the
    // change of parent can tell it that its world is old.
    ExpectVec(a.position(), {0, 5, -1});
    a.SetParent(&other, false);
    ExpectVec(a.position(), {101, 0, 0});
    a.SetParent(&mid, false);
    ExpectVec(a.position(), {0, 5, -1});
    // And out to the roots.
    a.SetParent(nullptr, false);
    ExpectVec(a.position(), {1, 0, 0});
}

TEST_F(NodeTransformTest, WorldStampsMoveOnlyWithTheirOwnWorldTransform) {
    Node& root = CreateNode("root");
    Node& mid = root.AddChild("mid");
    Node& leaf = mid.AddChild("leaf");
    Node& other = CreateNode("other");
    // Takes both stamps before any move. Later stamps are compared without reading a position in
    // between, so worldStamp itself has to notice a change still pending above the node.
    const std::uint64_t leafStamp = leaf.worldStamp();
    const std::uint64_t otherStamp = other.worldStamp();

    other.setLocalPosition({1, 0, 0});
    mid.AddChild("sibling").setLocalPosition({3, 0, 0});
    EXPECT_EQ(leaf.worldStamp(), leafStamp) << "neither another root's move nor a sibling's is the leaf's";
    root.setLocalPosition({0, 2, 0});
    EXPECT_NE(leaf.worldStamp(), leafStamp) << "a grandparent's move is";
    EXPECT_NE(other.worldStamp(), otherStamp);

    // A tree read while detached, then hung under a node that has moved since it was read.
    auto tree = std::make_unique<Node>("tree");
    Node& twig = tree->AddChild("twig");
    twig.setLocalPosition({0, 0, 1});
    ExpectVec(twig.position(), {0, 0, 1});
    ExpectVec(leaf.position(), {0, 2, 0});
    // The leaf was read just above, so its cached world is now out of date. Attaching has to reach
    // the twig all the same: 5 from mid, 2 from the root and the twig's own 1 along z.
    mid.setLocalPosition({5, 0, 0});
    scene->Attach(std::move(tree), &leaf);
    ExpectVec(twig.position(), {5, 2, 1});
}

TEST_F(NodeTransformTest, WorldSettersWorkUnderATurnedScaledParent) {
    auto [parent, child] = MakeParented(*this, CreateNode("parent"));
    // The setter has to undo the parent to find the local value: (3, 4, 5) less the parent's
    // position is (-7, 4, 5), turned back it is (-5, 4, -7), and halved it is (-2.5, 2, -3.5).
    child.setPosition({3, 4, 5});
    ExpectVec(child.position(), {3, 4, 5});
    const glm::quat q = QuaternionFromEuler({20, 30, 40});
    child.setRotation(q);
    ExpectSameRotation(child.rotation(), q);
    child.setEulerAngles({0, 180, 0});
    ExpectVec(child.forward(), {0, 0, -1});
    child.SetPositionAndRotation({0, 0, 0}, QuaternionFromEuler({0, 0, 0}));
    ExpectVec(child.position(), {0, 0, 0});
    ExpectVec(child.forward(), {0, 0, 1});
}

TEST_F(NodeTransformTest, ReparentingKeepsTheWorldTransformOrTheLocalOne) {
    auto [parent, child] = MakeParented(*this, CreateNode("parent"));
    Node& other = CreateNode("other");
    other.setLocalPosition({0, 5, 0});
    other.setLocalEulerAngles({0, -90, 0});

    const glm::vec3 worldBefore = child.position();
    const glm::quat rotationBefore = child.rotation();
    // By default the world transform is kept, so the local one is worked out anew. The new parent
    // has scale 1, which leaves the child to carry the 2 itself.
    child.SetParent(&other);
    ExpectVec(child.position(), worldBefore);
    ExpectSameRotation(child.rotation(), rotationBefore);
    ExpectVec(child.lossyScale(), {2, 2, 2});

    // Passing false keeps the local values instead, so the child jumps. Its local position under
    // other was (0, -5, -12); under this parent that is doubled, turned and offset to (-14, -10,
    // 0).
    child.SetParent(&parent, false);
    ExpectVec(child.localPosition(), other.InverseTransformPoint(worldBefore));
    ExpectVec(child.position(), parent.TransformPoint(child.localPosition()));

    child.SetParent(nullptr);
    EXPECT_EQ(child.parent(), nullptr);
    ExpectVec(child.position(), parent.TransformPoint(other.InverseTransformPoint(worldBefore)));
}

TEST_F(NodeTransformTest, LookAtTurnsForwardToTheTargetWithTheGivenUp) {
    Node& n = CreateNode();
    // The target lies 10 below and 10 ahead, so forward tips down by 45 degrees, which counts as a
    // positive pitch.
    n.setPosition({0, 10, -10});
    n.LookAt({0, 0, 0});
    ExpectVec(n.forward(), glm::normalize(glm::vec3(0, -1, 1)));
    EXPECT_NEAR(n.eulerAngles().x, 45, 1e-3f);
    EXPECT_NEAR(n.right().y, 0, 1e-5f) << "no roll with the world up";

    // The target is now level and straight ahead, so the given up is at right angles to forward
    // and can be met exactly, as a roll.
    n.LookAt({0, 10, 0}, {1, 0, 0});
    ExpectVec(n.forward(), {0, 0, 1});
    ExpectVec(n.up(), {1, 0, 0});

    const glm::quat before = n.rotation();
    n.LookAt(n.position());
    ExpectSameRotation(n.rotation(), before);  // no direction: nothing changes
}

TEST_F(NodeTransformTest, RotateAndTranslateInLocalOrWorldAxes) {
    Node& n = CreateNode();
    n.setLocalEulerAngles({0, 90, 0});
    n.Translate({0, 0, 2});
    // local translation goes along forward
    ExpectVec(n.position(), {2, 0, 0});
    n.Translate({0, 0, 2}, true);
    ExpectVec(n.position(), {2, 0, 2});

    n.Rotate({30, 0, 0});  // local pitch about the node's own right (world -z)
    ExpectVec(n.forward(), {std::sqrt(0.75f), -0.5f, 0});
    // Sets the yaw afresh to clear the pitch left by the local turn, so the world roll starts from
    // forward along +x.
    n.setLocalEulerAngles({0, 90, 0});
    n.Rotate({0, 0, 90}, true);  // world roll about +z turns forward (+x) to +y
    ExpectVec(n.forward(), {0, 1, 0});
}

TEST_F(NodeTransformTest, DetachedTreesComputeTransformsAndRefuseToLoseAChild) {
    auto root = std::make_unique<Node>("template");
    root->setLocalPosition({1, 0, 0});
    Node& child = root->AddChild("child");
    child.setLocalPosition({0, 0, 1});
    ExpectVec(child.position(), {1, 0, 1});

    // A detached child has no scene to become a root of; it stays where it is.
    child.SetParent(nullptr);
    EXPECT_EQ(child.parent(), root.get());
    EXPECT_EQ(root->childCount(), 1u);
    EXPECT_FALSE(log.Errors().empty());

    // Attach takes the tree over and leaves root empty, so the node is reached through the
    // returned reference from here on.
    Node& attached = scene->Attach(std::move(root));
    ExpectVec(attached.GetChild(0)->position(), {1, 0, 1});
}

}  // namespace
