// The material quality: low sets the drawn materials up again within the low budget,
// high puts back what the content build made, and a switch applies at once.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/shader/MaterialQuality.h"
#include "game/shader/ShaderFeatureManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "support/SceneFixture.h"

namespace {

using Keywords = std::set<std::string, std::less<>>;
using Level = MaterialQuality::Level;

class MaterialQualityTest : public testing_support::SceneFixture {
protected:
    platform::Texture sky, bumps;
    /// A material as the content describes it, set up by the manager as the content build does.
    platform::Material& Managed(int lightMode, int featureMask, int lodLimit) {
        materials.push_back(std::make_unique<platform::Material>(UniversalShaderUtility::ShaderName));
        platform::Material& m = *materials.back();
        m.SetInt("_LightMode", lightMode);
        m.SetInt("_FeatureMask", featureMask);
        m.SetTexture("_Cube", &sky);
        m.SetTexture("_BumpMap", &bumps);
        m.setColor({0.8f, 0.1f, 0.1f, 1});
        m.SetInt("_LodLimit", lodLimit);
        auto& manager = UniversalShaderUtility::FeatureManager();
        manager.UpdateMaterialInstance(&m);
        manager.SetAllKeywords(&m);
        return m;
    }
    /// Car paint: specular, tinted, with a reflection.
    platform::Material& Paint() { return Managed(3, 9, 250); }
    platform::MeshRenderer& Draw(platform::Material& m) {
        auto& renderer = CreateNode("Drawn").AddComponent<platform::MeshRenderer>();
        renderer.setSharedMaterial(&m);
        return renderer;
    }
    std::vector<std::unique_ptr<platform::Material>> materials;
};

const Keywords kPaintHigh = {"LIGHTING_BLINNPHONG", "USE_COLOR", "USE_REFLECTIONS"};
const Keywords kPaintLow = {"LIGHTING_LAMBERT", "USE_COLOR"};

TEST_F(MaterialQualityTest, LowSetsUpDrawnMaterialsOnceAndNewOnesWhenTheyShow) {
    platform::Material& drawn = Paint();
    platform::Material& hidden = Paint();
    ASSERT_EQ(drawn.keywords(), kPaintHigh);
    platform::Material plain(UniversalShaderUtility::ShaderName);  // made in code, never set up
    Draw(drawn);
    Draw(plain);

    MaterialQuality::Prepare();
    EXPECT_EQ(drawn.keywords(), kPaintHigh) << "high leaves the content's set-up alone";

    MaterialQuality::Use(Level::Low);
    EXPECT_EQ(drawn.keywords(), kPaintLow) << "at once, before any frame";
    EXPECT_EQ(drawn.GetInt("_LodLimit"), 250) << "the material's own budget is kept for high quality";
    EXPECT_EQ(hidden.keywords(), kPaintHigh) << "not drawn: not touched";
    EXPECT_TRUE(plain.keywords().empty());
    EXPECT_EQ(MaterialQuality::lowCount(), 1u);

    // Each material is set up once (what is changed on it later stays); a new one when it first shows.
    drawn.EnableKeyword("USE_REFLECTIONS");
    platform::Material& later = Paint();
    Draw(later);
    MaterialQuality::Prepare();
    EXPECT_TRUE(drawn.IsKeywordEnabled("USE_REFLECTIONS")) << "each material is set up once";
    EXPECT_EQ(later.keywords(), kPaintLow);
    EXPECT_EQ(MaterialQuality::lowCount(), 2u);
}

TEST_F(MaterialQualityTest, BackToHighEachMaterialGetsWhatTheContentBuildGaveIt) {
    platform::Material& paint = Paint();
    // Rough diffuse with a normal map, within a budget that already drops its reflection.
    platform::Material& rough = Managed(4, 13, 260);
    platform::Material plain(UniversalShaderUtility::ShaderName);
    plain.EnableKeyword("LIGHTING_UNLIT");
    const Keywords roughHigh = rough.keywords();
    ASSERT_EQ(roughHigh, (Keywords{"LIGHTING_ORENNAYAR", "USE_BUMPMAP", "USE_COLOR"}));
    platform::MeshRenderer& paintRenderer = Draw(paint);
    Draw(rough);
    Draw(plain);

    MaterialQuality::Use(Level::Low);
    EXPECT_EQ(rough.keywords(), (Keywords{"LIGHTING_LAMBERT", "USE_COLOR"}));

    // A renderer switched off meanwhile still gets its material back.
    paintRenderer.setEnabled(false);
    MaterialQuality::Use(Level::High);
    EXPECT_EQ(paint.keywords(), kPaintHigh);
    EXPECT_EQ(rough.keywords(), roughHigh);
    EXPECT_EQ(plain.keywords(), (Keywords{"LIGHTING_UNLIT"})) << "a material made in code is never set up";
    EXPECT_EQ(MaterialQuality::lowCount(), 0u);

    // A material freed at low quality is not reached for when going back.
    MaterialQuality::Use(Level::Low);
    platform::Material* gone = &Paint();
    Draw(*gone);
    MaterialQuality::Prepare();
    materials.pop_back();
    MaterialQuality::Use(Level::High);
    EXPECT_EQ(paint.keywords(), kPaintHigh);
}

TEST(MaterialQualityName, ReadsAndWritesHighAndLowOnly) {
    Level level = Level::Low;
    EXPECT_TRUE(MaterialQuality::Parse("high", level));
    EXPECT_EQ(level, Level::High);
    EXPECT_TRUE(MaterialQuality::Parse(MaterialQuality::Name(Level::Low), level));
    EXPECT_EQ(level, Level::Low);
    for (const char* bad : {"", "LOW", "medium", "low "}) EXPECT_FALSE(MaterialQuality::Parse(bad, level)) << bad;
    EXPECT_EQ(level, Level::Low);
}

}  // namespace
