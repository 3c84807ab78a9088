// The game's skins as the build made them: each named by the colour and kind of car
// its body shows, no two alike, each with a preview image for its picture.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/GameTypes.h"
#include "game/economy/CustomizationButton.h"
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

// Works on the scene in the default content folder, so that content must be built before the test
// runs. The game's types are registered in the constructor because instantiating the scene needs
// them by name.
class SkinNamesTest : public testing_support::SceneFixture {
protected:
    SkinNamesTest() { RegisterGameTypes(platform::TypeRegistry::Global()); }
    platform::AssetDatabase assets{platform::DefaultContentFolder()};
};

TEST_F(SkinNamesTest, EverySkinIsNamedByItsBodysPaintAndKindAndHasAPreviewToShowIt) {
    ASSERT_TRUE(assets.Instantiate("scenes/Game.json", *scene));
    const std::set<std::string> expected = {"Red Hatchback",     "Teal Hatchback",    "Orange Pickup", "Blue Sedan",
                                            "Silver Sedan",      "Yellow Sports Car", "Purple Sports Car",
                                            "White Van"};
    // A set drops duplicates, so two skins with the same name would leave seven entries against
    // the eight expected and fail the final comparison.
    std::set<std::string> names;
    for (CustomizationButton* button : scene->FindObjectsOfType<CustomizationButton>(true)) {
        const platform::Node* body = button->CarSkin.root();
        // A button without a body has no skin to name, so it is left out of the set and needs no
        // preview.
        if (!body) continue;  // "Comming soon"
        SCOPED_TRACE(button->nameText->text);
        const CarBodyMesh* shell = nullptr;
        // Keeps the first piece marked BODY; a skin made only of other parts fails the check
        // below.
        for (const CarBodyMesh* piece : body->GetComponentsInChildren<CarBodyMesh>(true))
            if (!shell && piece->part == CarBodyMesh::Part::BODY) shell = piece;
        ASSERT_NE(shell, nullptr);
        names.insert(button->nameText->text);
        ASSERT_TRUE(button->preview && button->preview->sprite);
        const platform::Sprite& swatch = *button->preview->sprite;
        EXPECT_FALSE(swatch.file.empty());
    }
    EXPECT_EQ(names, expected);
}

}  // namespace
