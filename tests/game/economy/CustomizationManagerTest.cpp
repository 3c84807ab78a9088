/*
 * Checks the random choice of a car body and how the manager's shared instance is found. The
 * instance tests cover both routes: a manager registers itself in its creation step, and a lookup
 * without a registered one searches the scene. They build node trees outside the scene and attach
 * them later, which lets them control when that step runs.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "game/economy/CustomizationManager.h"
#include "support/RoadFixture.h"
#include "support/SceneFixture.h"

namespace {

class CustomizationManagerTest : public testing_support::SceneFixture {
protected:
    static platform::TemplateRef<CarSkin> Body(const char* name) {
        return platform::TemplateRef<CarSkin>(
            std::make_shared<platform::Template>(testing_support::RoadFixture::MakeBody(name)));
    }
};

TEST_F(CustomizationManagerTest, RandomCarSkinPicksEachBodyEquallyOften) {
    auto& manager = CreateNode("Catalogue").AddComponent<CustomizationManager>();
    manager.carSkins = {Body("A"), Body("B"), Body("C")};
    std::map<const platform::Template*, int> counts;
    constexpr int draws = 3000;
    // Bodies are told apart by the address of their template, so the three must be distinct
    // objects.
    for (int i = 0; i < draws; ++i) ++counts[manager.RandomCarSkin().asset().get()];
    ASSERT_EQ(counts.size(), 3u);
    // The expected count is 1000 per body with a standard deviation of about 26, so 100 leaves
    // nearly four deviations of room.
    for (auto& [body, n] : counts) EXPECT_NEAR(n, draws / 3, 100);
}

TEST_F(CustomizationManagerTest, AnEmptyListGivesNoBodyAndSaysSo) {
    auto& manager = CreateNode("Catalogue").AddComponent<CustomizationManager>();
    EXPECT_FALSE(manager.RandomCarSkin());
    EXPECT_TRUE(log.Contains("carSkins is empty"));
}

TEST_F(CustomizationManagerTest, InstanceIsTheLatestCreatedAndIsSearchedAgainOnceItIsGone) {
    EXPECT_EQ(CustomizationManager::Instance(), nullptr);
    auto tree = std::make_unique<platform::Node>("Detached");
    auto& early = tree->AddComponent<CustomizationManager>();
    // Switched off before it is attached, so attaching does not run its creation step.
    tree->SetActive(false);
    platform::Node& node = scene->Attach(std::move(tree));
    EXPECT_EQ(CustomizationManager::Instance(), nullptr) << "an inactive one is not found";
    node.SetActive(true);  // creation step runs now and registers it
    EXPECT_EQ(CustomizationManager::Instance(), &early);

    auto& second = CreateNode("Second").AddComponent<CustomizationManager>();
    EXPECT_EQ(CustomizationManager::Instance(), &second) << "the one created last registers";
    // Removal is immediate, so the lookup below must not return the destroyed manager and falls
    // back to the earlier one.
    platform::DestroyImmediate(&second.node());
    EXPECT_EQ(CustomizationManager::Instance(), &early) << "found in the scene again";
}

/// Reads the catalogue in its own creation step, before a later sibling's has run.
struct EarlyReader : platform::Component {
    CustomizationManager* seen = nullptr;
    void Awake() override { seen = CustomizationManager::Instance(); }
};

TEST_F(CustomizationManagerTest, InstanceReadBeforeTheManagersCreationStepFindsIt) {
    auto tree = std::make_unique<platform::Node>("Level");
    auto& reader = tree->AddComponent<EarlyReader>();
    // The catalogue is a child of the reader's node, so on attaching the reader's Awake runs first
    // and must find a manager that has not registered yet.
    auto& manager = tree->AddChild("Catalogue").AddComponent<CustomizationManager>();
    scene->Attach(std::move(tree));
    EXPECT_EQ(reader.seen, &manager);
    EXPECT_EQ(CustomizationManager::Instance(), &manager);
}

}  // namespace
