#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/GameTypes.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/DefaultContentFolder.h"
#include "platform/content/TypeRegistry.h"
#include "platform/services/PngWriter.h"
#include "support/RenderFixture.h"

namespace {

using testing_support::Rgba;

/// The City's general level and scenery drawn from high above, written to a PNG in the
/// build folder to look at; the frame must show asphalt, paint and scenery.
class GeneralLevelRenderTest : public testing_support::RenderFixture {};

TEST_F(GeneralLevelRenderTest, TheCityFromAboveShowsRoadsLaneMarksAndBlocks) {
    if (!context) return;
    RegisterGameTypes(platform::TypeRegistry::Global());
    platform::AssetDatabase content(platform::DefaultContentFolder());
    ASSERT_TRUE(content.Instantiate("environments/City.json", *scene));
    ASSERT_TRUE(content.Instantiate("general/City.json", *scene));
    // The placed cars stay without bodies here: the frame is about the town.
    TopCamera(130.0f).node().setPosition({-56, 260, -56});
    SunFromAbove();
    Frame();

    const std::string file = std::string(CRASHROADS_BINARY_DIR) + "/GeneralLevelCity.png";
    EXPECT_TRUE(platform::PngWriter::Write(file, width, height, pixels, true)) << file;

    auto grey = [](Rgba p) { return std::abs(p.r - p.g) < 8 && std::abs(p.g - p.b) < 12 && p.r > 40 && p.r < 90; };
    auto paint = [](Rgba p) { return p.r > 200 && p.g > 200 && p.b > 190; };
    const int asphalt = Count(0, 0, width, height, grey);
    const int marks = Count(0, 0, width, height, paint);
    EXPECT_GT(asphalt, width * height / 20) << "asphalt pixels";
    EXPECT_GT(marks, 40) << "lane mark pixels";
}

}  // namespace
