/*
 * Checks how components and nodes are found, both from a node and from the whole scene. Searches
 * below a node go depth first in sibling order, while scene searches go in creation order, and
 * both pass over inactive nodes unless called with true. Name paths and sibling indices are
 * checked on small trees built in each test.
 */
#include <gtest/gtest.h>

#include "support/SceneFixture.h"

using namespace platform;

namespace {

// The value tells the instances apart, so a test can see which one a search returned.
struct Tag : Component {
    explicit Tag(int v = 0) : value(v) {}
    int value;
};
struct OtherTag : Component {};

using LookupTest = testing_support::SceneFixture;

TEST_F(LookupTest, ChildrenAreSearchedDepthFirstInSiblingOrder) {
    Node& root = CreateNode("root");
    Node& a = root.AddChild("a");
    Node& a1 = a.AddChild("a1");
    Node& b = root.AddChild("b");
    // Added in a different order from the tree's, so 0, 1, 2 can only come from walking the tree.
    a1.AddComponent<Tag>(1);
    b.AddComponent<Tag>(2);
    a.AddComponent<Tag>(0);

    std::vector<int> order;
    for (Tag* t : root.GetComponentsInChildren<Tag>()) order.push_back(t->value);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));

    // Switching off a also hides a1 below it, which leaves b's 2 as the first match.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Tag>()->value, 2) << "inactive nodes are skipped";
    EXPECT_EQ(root.GetComponentInChildren<Tag>(true)->value, 0) << "unless asked for";
    EXPECT_EQ(a1.GetComponentInParent<Tag>()->value, 1);
    EXPECT_EQ(root.GetComponentInChildren<OtherTag>(true), nullptr);
}

TEST_F(LookupTest, SceneFindsTheFirstActiveComponentInCreationOrder) {
    Node& first = CreateNode("first");
    first.AddComponent<Tag>(1);
    Node& second = CreateNode("second");
    second.AddComponent<Tag>(2);
    EXPECT_EQ(scene->FindFirstObjectOfType<Tag>()->value, 1);
    first.SetActive(false);
    EXPECT_EQ(scene->FindFirstObjectOfType<Tag>()->value, 2);
    EXPECT_EQ(scene->FindFirstObjectOfType<Tag>(true)->value, 1);
    EXPECT_EQ(scene->FindObjectsOfType<Tag>().size(), 1u);
    EXPECT_EQ(scene->FindObjectsOfType<Tag>(true).size(), 2u);
    Destroy(second);
    EXPECT_EQ(scene->FindFirstObjectOfType<Tag>(), nullptr) << "pending destruction is not found";
}

TEST_F(LookupTest, FindWalksANamePath) {
    Node& root = CreateNode("root");
    Node& leaf = root.AddChild("mid").AddChild("leaf");
    EXPECT_EQ(root.Find("mid/leaf"), &leaf);
    EXPECT_EQ(root.Find("mid/none"), nullptr);
}

TEST_F(LookupTest, SiblingIndexOrdersChildren) {
    Node& root = CreateNode("root");
    Node& a = root.AddChild("a");
    Node& b = root.AddChild("b");
    // Moves a from index 0 to 1, and b slides down to 0.
    a.SetAsLastSibling();
    EXPECT_EQ(root.GetChild(0), &b);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
}

}  // namespace
