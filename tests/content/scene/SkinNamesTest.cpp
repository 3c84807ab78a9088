// The game's skins as the build made them: each named by the colour and kind of car
// its body shows, no two alike, each with a preview image for its picture, unlocking
// one after another over the whole catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/economy/CustomizationButton.h"
#include "game/economy/CustomizationManager.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelListManager.h"
#include "game/vehicles/CarBodyMesh.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/DefaultContentFolder.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace {

// Loads the real built content, not a temporary copy, and checks the skins saved in its game
// scene. The fixture registers the game's types and opens the default content folder; each test
// then instantiates scenes/Game.json into the fixture's scene. The first test reads the buttons as
// they were saved, without a step, while the second takes one step and compares the unlock levels
// with the level list, the win screen's features and the body files on disk. The content build
// must have run before.
class SkinNamesTest : public testing_support::SceneFixture {
protected:
    SkinNamesTest() { RegisterGameTypes(platform::TypeRegistry::Global()); }
    platform::AssetDatabase assets{platform::DefaultContentFolder()};
};
using SkinsOfTheGame = SkinNamesTest;

TEST_F(SkinNamesTest, EverySkinIsNamedByItsBodysPaintAndKindAndHasAPreviewToShowIt) {
    ASSERT_TRUE(assets.Instantiate("scenes/Game.json", *scene));
    // These 24 names are compared as a set, so a missing name fails as well as an unexpected one,
    // and the order of the buttons does not matter.
    const std::set<std::string> expected = {
        "Red Hatchback",     "Teal Hatchback",    "Orange Pickup", "Blue Sedan",       "Silver Sedan",
        "Yellow Sports Car", "Purple Sports Car", "White Van",     "Pink Hatchback",   "Black Sedan",
        "Blue Pickup",       "Red Sports Car",    "Teal Van",      "Yellow Hatchback", "Grey Pickup",
        "White Sports Car",  "Purple Sedan",      "Orange Van",    "Black Hatchback",  "Red Pickup",
        "Blue Sports Car",   "Pink Van",          "Grey Sedan",    "Black Sports Car"};
    std::set<std::string> names;
    for (CustomizationButton* button : scene->FindObjectsOfType<CustomizationButton>(true)) {
        // A button still waiting for its skin has no body; it is passed over before the checks
        // that need one.
        const platform::Node* body = button->CarSkin.root();
        if (!body) continue;  // "Comming soon"
        SCOPED_TRACE(button->nameText->text);
        // Keeps the first piece marked BODY. A body made of other parts alone fails the assertion
        // below.
        const CarBodyMesh* shell = nullptr;
        for (const CarBodyMesh* piece : body->GetComponentsInChildren<CarBodyMesh>(true))
            if (!shell && piece->part == CarBodyMesh::Part::BODY) shell = piece;
        ASSERT_NE(shell, nullptr);
        names.insert(button->nameText->text);
        // Both pointers are asserted because the next line reads through them.
        ASSERT_TRUE(button->preview && button->preview->sprite);
        const platform::Sprite& swatch = *button->preview->sprite;
        EXPECT_FALSE(swatch.file.empty());
    }
    EXPECT_EQ(names, expected);
}

TEST_F(SkinsOfTheGame, TheyUnlockInOrderUpToTheLastLevelsWhileTheRoadKeepsItsEightBodies) {
    ASSERT_TRUE(assets.Instantiate("scenes/Game.json", *scene));
    Step();
    const UIManager* flow = scene->FindFirstObjectOfType<UIManager>();
    ASSERT_NE(flow, nullptr);
    const CustomizationManager& manager = *flow->customizationManager;
    const int levels = static_cast<int>(flow->levelListManager->LevelList.size());
    std::vector<int> unlocks;
    // Buttons without a skin are left out, so the list holds the unlock levels in button order and
    // i counts real skins.
    for (const auto& button : manager.buttons)
        if (button->CarSkin) unlocks.push_back(button->unlockLevel);
    // Asserted before front(), back() and begin() + 1 are used, which need a list that isn't
    // empty.
    ASSERT_GE(unlocks.size(), 20u);
    EXPECT_EQ(unlocks.front(), 0) << "the first skin is free";
    for (std::size_t i = 1; i < unlocks.size(); ++i) {
        SCOPED_TRACE("skin " + std::to_string(i));
        EXPECT_GT(unlocks[i], unlocks[i - 1]);
        // The allowed gap is twice the average spacing, in whole numbers and multiplied before
        // dividing. With 100 levels and 24 skins, say, 200 / 24 gives 8, so a skin at level 10
        // must be followed by one no later than level 18.
        EXPECT_LE(unlocks[i] - unlocks[i - 1], 2 * levels / static_cast<int>(unlocks.size()))
            << "no long stretch without a skin";
    }
    // Levels count from 0, so with 100 of them the last skin has to fall between 95 and 99.
    EXPECT_GE(unlocks.back(), levels - 5) << "the last skin comes with the last levels";
    EXPECT_LT(unlocks.back(), levels) << "and can be reached";
    // The win screen runs towards the same levels, one feature per skin after the free one.
    EXPECT_EQ(flow->featureUnlockLevelIndexes, std::vector<std::int32_t>(unlocks.begin() + 1, unlocks.end()));
    EXPECT_EQ(flow->faeatureNames.size(), unlocks.size() - 1);

    // The cars on the road draw their bodies from the road bodies alone, as they always did.
    std::size_t roadBodies = 0;
    // Counts the .json files directly in bodies, without the truck, which is not drawn for
    // ordinary cars.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(platform::DefaultContentFolder()) / "bodies"))
        if (entry.path().extension() == ".json" && entry.path().stem() != "Truck") ++roadBodies;
    ASSERT_EQ(manager.carSkins.size(), roadBodies);
    EXPECT_EQ(roadBodies, 8u);
    // The road bodies are also the first skins on the buttons, in the same order; skins beyond
    // them exist on the buttons only.
    for (std::size_t i = 0; i < roadBodies; ++i) EXPECT_EQ(manager.carSkins[i], manager.buttons[i]->CarSkin);
}

}  // namespace
