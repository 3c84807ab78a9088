/*
 * Checks what creating a level does to the scene and to the catalogue's scenery lists. The fixture
 * constructor fills the lists with live nodes and gives the second level its indices. Most tests
 * then step the scene once, call CreateLevel and read back the activity of the nodes, the current
 * LevelContent instance or the captured errors.
 */
#include <gtest/gtest.h>

#include "platform/services/Application.h"
#include "support/FlowFixture.h"

namespace {

class LevelListManagerTest : public testing_support::FlowFixture {
protected:
    LevelListManagerTest() {
        for (const char* name : {"EnvB", "EnvC"}) catalogue->envList.push_back(&CreateNode(name));
        for (int i = 0; i < 3; ++i) catalogue->detailListIn.push_back(&CreateNode("In"));
        for (int i = 0; i < 3; ++i) catalogue->detailListOut.push_back(&CreateNode("Out"));
        // Edits the level's template itself, so a level created later from index 1 carries these
        // indices.
        LevelContent& second = *catalogue->LevelList[1].LevelContent.get();
        // Index 2 is "EnvC": the base fixture already holds one environment ahead of the two added
        // here.
        second.EnvironmentIndex = 2;
        // The two lists work in opposite senses: an in-list node is shown when its index is
        // listed, an out-list node is hidden when it is. So {0, 2} and {1} both end as shown,
        // hidden, shown.
        second.IncludeIndices = {0, 2};
        second.OutIndices = {1};
    }
    std::vector<bool> States(const std::vector<platform::Ref<platform::Node>>& nodes) {
        std::vector<bool> out;
        for (const auto& n : nodes) out.push_back(n->activeSelf());
        return out;
    }
};

TEST_F(LevelListManagerTest, CreatingTheSameLevelTwiceGivesAFreshCopyWithTheOldOneGoneAtOnce) {
    Step();
    LevelContent* first = catalogue->CreateLevel(0);
    // Taken before the second call, because `first` dangles after it; the Ref turns false once its
    // node is destroyed.
    platform::Ref<platform::Node> firstNode(&first->node());
    EXPECT_EQ(LevelContent::Instance(), first);
    LevelContent* second = catalogue->CreateLevel(0);
    EXPECT_FALSE(firstNode) << "destroyed within the call";
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(LevelContent::Instance(), second);
    EXPECT_EQ(scene->FindObjectsOfType<LevelContent>().size(), 1u);
    EXPECT_EQ(second->node().parent(), nullptr);
}

TEST_F(LevelListManagerTest, CreationSetsTheFrameRateTarget) {
    // Starts from a value other than 60, so only adding the component can account for the change.
    platform::Application::setTargetFrameRate(30);
    CreateNode("Catalogue").AddComponent<LevelListManager>();
    EXPECT_EQ(platform::Application::targetFrameRate(), 60);
}

TEST_F(LevelListManagerTest, EachLevelSwitchesTheSceneryFromItsNeutralState) {
    Step();
    catalogue->CreateLevel(1);
    EXPECT_EQ(States(catalogue->envList), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(States(catalogue->detailListIn), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(States(catalogue->detailListOut), (std::vector<bool>{true, false, true}));
    catalogue->CreateLevel(0);  // empty lists: no in-list decoration, all out-list decoration
    EXPECT_EQ(States(catalogue->envList), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(States(catalogue->detailListIn), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(States(catalogue->detailListOut), (std::vector<bool>{true, true, true}));
}

TEST_F(LevelListManagerTest, AnIndexOutsideTheCatalogueIsRefusedWithAnErrorAndTheOldLevelGone) {
    Step();
    // 3 is one past the last level and -1 is below the first. The old level is created anew on
    // each pass, since the refused call has already removed the previous one.
    for (int bad : {3, -1}) {
        SCOPED_TRACE(bad);
        platform::Ref<LevelContent> old(catalogue->CreateLevel(0));
        log.Clear();
        EXPECT_EQ(catalogue->CreateLevel(bad), nullptr);
        EXPECT_FALSE(old);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("outside the catalogue of 3 levels"), std::string::npos);
    }
}

TEST_F(LevelListManagerTest, ASceneryIndexOutsideItsListIsSkippedWithAnError) {
    Step();
    LevelContent& second = *catalogue->LevelList[1].LevelContent.get();
    // Both 7 and 5 lie beyond lists of three, which makes one error each. The level is still
    // created, and the valid index 0 still shows its node.
    second.EnvironmentIndex = 7;
    second.IncludeIndices = {0, 5};
    log.Clear();
    ASSERT_NE(catalogue->CreateLevel(1), nullptr);
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(States(catalogue->detailListIn), (std::vector<bool>{true, false, false}));
}

}  // namespace
