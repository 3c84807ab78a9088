/*
 * Checks which component a per-type singleton slot returns: the first one created, one found by an
 * early read, or the next one after a destruction. Alpha fills the slot under test, and Beta shows
 * that another type's slot stays empty. A duplicate's node is gone once a step has run, so Step()
 * comes before that check.
 */
#include <gtest/gtest.h>

#include "game/services/MonoSingleton.h"
#include "support/SceneFixture.h"

namespace {

struct Alpha : MonoSingleton<Alpha> {};
struct Beta : MonoSingleton<Beta> {};

using MonoSingletonTest = testing_support::SceneFixture;

TEST_F(MonoSingletonTest, TheFirstCreatedWinsAndADuplicateDestroysItsNode) {
    platform::Node& first = CreateNode("first");
    Alpha& a = first.AddComponent<Alpha>();
    platform::Node& second = CreateNode("second");
    second.AddComponent<Alpha>().isDontDestroyOnLoad = true;
    // A plain reference to the node would dangle once the duplicate is destroyed; the Ref can
    // still be tested.
    platform::Ref<platform::Node> secondRef(second);
    Step();
    EXPECT_EQ(Alpha::Instance(), &a);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Beta::Instance(), nullptr) << "separate slots per type";
}

struct EarlyReader : platform::Component {
    Alpha* seen = nullptr;
    void Awake() override { seen = Alpha::Instance(); }
};

TEST_F(MonoSingletonTest, AnInstanceReadBeforeSetUpFindsItAndSetUpKeepsIt) {
    auto tree = std::make_unique<platform::Node>("early");
    auto& reader = tree->AddComponent<EarlyReader>();  // its Awake runs before Alpha's
    Alpha& a = tree->AddComponent<Alpha>();
    platform::Node& node = scene->Attach(std::move(tree));
    EXPECT_EQ(reader.seen, &a);
    Step();
    EXPECT_TRUE(platform::Ref<platform::Node>(node)) << "it found itself registered and stayed";
    EXPECT_EQ(Alpha::Instance(), &a);
}

TEST_F(MonoSingletonTest, ADestroyedInstanceIsReplacedByTheNextOneFound) {
    platform::Node& first = CreateNode("first");
    first.AddComponent<Alpha>();
    platform::Node& spare = CreateNode("spare");
    // Inactive, so the second Alpha isn't removed as a duplicate while the first lives, and
    // Instance() doesn't return it until its node is activated.
    spare.SetActive(false);
    Alpha& b = spare.AddComponent<Alpha>();
    DestroyImmediate(&first);
    EXPECT_EQ(Alpha::Instance(), nullptr);
    spare.SetActive(true);
    EXPECT_EQ(Alpha::Instance(), &b);
}

}  // namespace
