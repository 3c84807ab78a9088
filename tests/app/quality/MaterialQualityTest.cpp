// The --quality setting: parsed from the command line, and low quality setting the
// drawn materials up again within the low budget.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/MaterialQuality.h"
#include "app/Options.h"
#include "game/shader/ShaderFeatureManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "support/SceneFixture.h"

namespace {

using Keywords = std::set<std::string, std::less<>>;

class MaterialQualityTest : public testing_support::SceneFixture {
protected:
    platform::Texture sky;
    /// Car paint as the content describes it, set up by the manager like the content build does.
    platform::Material& Paint() {
        materials.push_back(std::make_unique<platform::Material>(UniversalShaderUtility::ShaderName));
        platform::Material& m = *materials.back();
        m.SetInt("_LightMode", 3);
        m.SetInt("_FeatureMask", 9);
        m.SetTexture("_Cube", &sky);
        m.setColor({0.8f, 0.1f, 0.1f, 1});
        m.SetInt("_LodLimit", 250);
        auto& manager = UniversalShaderUtility::FeatureManager();
        manager.UpdateMaterialInstance(&m);
        manager.SetAllKeywords(&m);
        return m;
    }
    void Draw(platform::Material& m) { CreateNode("Drawn").AddComponent<platform::MeshRenderer>().setSharedMaterial(&m); }
    std::vector<std::unique_ptr<platform::Material>> materials;
};

TEST_F(MaterialQualityTest, LowQualityDropsReflectionAndSpecularOfDrawnMaterialsOnly) {
    platform::Material& drawn = Paint();
    platform::Material& hidden = Paint();
    ASSERT_EQ(drawn.keywords(), (Keywords{"LIGHTING_BLINNPHONG", "USE_COLOR", "USE_REFLECTIONS"}));
    platform::Material plain(UniversalShaderUtility::ShaderName);  // made in code, never set up
    Draw(drawn);
    Draw(plain);

    app::MaterialQuality high(false);
    high.Prepare();
    EXPECT_EQ(drawn.keywords(), (Keywords{"LIGHTING_BLINNPHONG", "USE_COLOR", "USE_REFLECTIONS"}));

    app::MaterialQuality low(true);
    low.Prepare();
    EXPECT_EQ(drawn.keywords(), (Keywords{"LIGHTING_LAMBERT", "USE_COLOR"}));
    EXPECT_EQ(drawn.GetInt("_LodLimit"), 250) << "the material's own budget is kept for high quality";
    EXPECT_EQ(hidden.keywords().count("USE_REFLECTIONS"), 1u) << "not drawn: not touched";
    EXPECT_TRUE(plain.keywords().empty());

    // Each material is set up once (what is changed on it later stays); a new one when it first shows.
    drawn.EnableKeyword("USE_REFLECTIONS");
    platform::Material& later = Paint();
    Draw(later);
    low.Prepare();
    EXPECT_TRUE(drawn.IsKeywordEnabled("USE_REFLECTIONS")) << "each material is set up once";
    EXPECT_EQ(later.keywords(), (Keywords{"LIGHTING_LAMBERT", "USE_COLOR"}));
}

TEST(QualityOption, HighOrLowAndNothingElse) {
    struct Case {
        std::vector<std::string> args;
        bool ok, low;
    };
    const std::vector<Case> cases = {
        {{}, true, false}, {{"--quality", "low"}, true, true}, {{"--quality", "high"}, true, false},
        {{"--quality", "medium"}, false, false}, {{"--quality"}, false, false}};
    for (const Case& c : cases) {
        std::vector<std::string> words = {"crashroads"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        app::Options options;
        std::string error;
        EXPECT_EQ(app::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(options.lowQuality, c.low);
        }
    }
}

}  // namespace
