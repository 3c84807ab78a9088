/*
 * Tests the manager that turns a material's properties into shader keywords within a cost limit.
 * ReadFeatures works out which features the material asks for from its mode numbers, feature mask,
 * colour and textures; UpdateMaterialInstance also drops or swaps features to bring their lod
 * total within _LodLimit; SetAllKeywords then writes the outcome to the material. A feature is
 * enabled when asked for, and used when it survives the limit or steps in as a fallback. The
 * manager is a single shared object, so a test has to read its material again after changing it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shader/ShaderFeatureManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "support/SceneFixture.h"

namespace {

using Utility = UniversalShaderUtility;
using Feature = Utility::FeatureName;
using Flags = Utility::FeatureFlags;
using Blend = Utility::BlendMode;

constexpr Flags allFlags = Flags::Color | Flags::MainTexture | Flags::NormalMap | Flags::CubeReflection;

class ShaderFeatureManagerTest : public testing_support::SceneFixture {
protected:
    platform::Material material{Utility::ShaderName};
    platform::Texture texture;
    Utility::ShaderFeatureManager& manager = Utility::FeatureManager();

    // Leaves colour and textures alone, so a mask bit by itself doesn't turn a feature on: with
    // allFlags and just _MainTex set, a material ends up with lighting and texture and nothing
    // else.
    void Describe(float light, Flags mask, float lodLimit) {
        material.SetFloat("_LightMode", light);
        material.SetInt("_FeatureMask", static_cast<int>(mask));
        material.SetFloat("_LodLimit", lodLimit);
    }
    // Lists used features, not enabled ones: a dropped feature is left out and a fallback is
    // included. The order is that of the manager's table, and the expected lists below depend on
    // it.
    std::vector<std::string> UsedKeywords() const {
        std::vector<std::string> used;
        for (const auto& [name, feature] : manager.shaderFeatures)
            if (feature.isUsed) used.push_back(feature.shaderKeyword);
        return used;
    }
};

TEST_F(ShaderFeatureManagerTest, TheTableHoldsEveryFeatureInOrderWithItsCostQualityAndFallback) {
    // One expected table entry. lod is the cost counted against the limit. quality decides what
    // goes first: positive values are given up from the lowest, so reflections (30) go before the
    // normal map (50), and the costlier lighting (70) comes last. Features with a negative value
    // stay even at a limit of 0.
    struct Row {
        Feature name;
        const char* keyword;
        int lod, quality;
        Feature fallback;
    };
    const std::vector<Row> rows = {
        {Feature::LightingUnlit, "LIGHTING_UNLIT", 100, -1, Feature::None},
        {Feature::LightingVertexLit, "LIGHTING_VERTEXLIT", 110, -1, Feature::None},
        {Feature::LightingLambert, "LIGHTING_LAMBERT", 120, -1, Feature::None},
        {Feature::LightingBlinnPhong, "LIGHTING_BLINNPHONG", 130, 70, Feature::LightingLambert},
        {Feature::LightingOrenNayar, "LIGHTING_ORENNAYAR", 140, 70, Feature::LightingLambert},
        {Feature::Color, "USE_COLOR", 10, -2, Feature::None},
        {Feature::VertexColor, "USE_VC", 10, -2, Feature::None},
        {Feature::ColorAndVertexColor, "USE_COLOR_AND_VC", 10, -2, Feature::None},
        {Feature::MainTexture, "USE_TEXTURE", 50, -3, Feature::None},
        {Feature::NormalMap, "USE_BUMPMAP", 100, 50, Feature::None},
        {Feature::CubemapReflection, "USE_REFLECTIONS", 50, 30, Feature::None},
        {Feature::SkyboxReflection, "USE_SKYBOX", 40, 30, Feature::None},
        {Feature::Fog, "DISABLE_FOG", 10, -1, Feature::None},
    };
    ASSERT_EQ(manager.shaderFeatures.size(), rows.size());
    auto it = manager.shaderFeatures.begin();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keyword);
        EXPECT_EQ(it->first, row.name);
        EXPECT_EQ(it->second.shaderKeyword, row.keyword);
        EXPECT_EQ(it->second.lodImpact, row.lod);
        EXPECT_EQ(it->second.qualityImpact, row.quality);
        EXPECT_EQ(it->second.fallbackFeature, row.fallback);
        EXPECT_FALSE(it->second.isEnabled);
        EXPECT_FALSE(it->second.isUsed);
        ++it;
    }
    EXPECT_EQ(&Utility::FeatureManager(), &manager) << "one shared manager";
}

// The enabled features cost 130 + 10 + 50 + 100 + 50 + 10 = 350. Dropping the reflection gives
// 300, still over 250; dropping the normal map gives 200, which fits, so the lighting isn't
// swapped.
TEST_F(ShaderFeatureManagerTest, OverBudgetTheReflectionThenTheNormalMapAreDroppedAndBlinnPhongStays) {
    Describe(3, allFlags, 250);
    material.setColor({0.8f, 0.1f, 0.1f, 1});
    material.SetTexture("_MainTex", &texture);
    material.SetTexture("_BumpMap", &texture);
    material.SetTexture("_Cube", &texture);
    material.SetFloat("_FogDisabled", 1);
    manager.UpdateMaterialInstance(&material);
    // MaxCurrentLod is the total of what was asked for, before anything is dropped.
    EXPECT_EQ(manager.MaxCurrentLod(), 350);
    EXPECT_EQ(manager.currentMaterial.get(), &material);
    EXPECT_EQ(UsedKeywords(),
              (std::vector<std::string>{"LIGHTING_BLINNPHONG", "USE_COLOR", "USE_TEXTURE", "DISABLE_FOG"}));

    manager.SetAllKeywords();
    EXPECT_TRUE(material.IsKeywordEnabled("LIGHTING_BLINNPHONG"));
    EXPECT_FALSE(material.IsKeywordEnabled("USE_REFLECTIONS"));
    EXPECT_FALSE(material.IsKeywordEnabled("USE_BUMPMAP"));
    EXPECT_EQ(material.GetInt("_FeatureMask"), static_cast<int>(allFlags));
}

// Lighting at 130 plus texture at 50 is 180, five over the limit. Swapping to Lambert at 120 saves
// 10 and gives 170. Colour plays no part because the material is still white, and the normal map
// and cube map aren't set.
TEST_F(ShaderFeatureManagerTest, BlinnPhongJustOverBudgetFallsBackToLambert) {
    Describe(3, allFlags, 175);
    material.SetTexture("_MainTex", &texture);
    manager.UpdateMaterialInstance(&material);
    EXPECT_FALSE(manager.IsFeatureUsed(Feature::LightingBlinnPhong));
    EXPECT_TRUE(manager.IsFeatureEnabled(Feature::LightingBlinnPhong));
    EXPECT_TRUE(manager.IsFeatureUsed(Feature::LightingLambert));
    EXPECT_FALSE(manager.IsFeatureEnabled(Feature::LightingLambert)) << "a fallback is used, not asked for";
    EXPECT_EQ(manager.MaxCurrentLod(), 180);
    EXPECT_EQ(UsedKeywords(), (std::vector<std::string>{"LIGHTING_LAMBERT", "USE_TEXTURE"}));

    // Read again with room to spare: the fallback from before is forgotten.
    material.SetFloat("_LodLimit", 180);
    manager.UpdateMaterialInstance(&material);
    EXPECT_EQ(UsedKeywords(), (std::vector<std::string>{"LIGHTING_BLINNPHONG", "USE_TEXTURE"}));
}

// The total is 350: 140 + 10 + 50 + 100 + 40 + 10. Without the skybox and the normal map, and with
// Lambert for Oren-Nayar, it's still 190, but what remains has no fallback and a negative quality
// value, so it stays.
TEST_F(ShaderFeatureManagerTest, FeaturesThatAreNeverDroppedStayEvenWhenTheBudgetCannotBeMet) {
    Describe(4, allFlags, 0);
    material.SetFloat("_ColorMode", 2);
    material.SetTexture("_MainTex", &texture);
    material.SetTexture("_BumpMap", &texture);
    material.SetFloat("_ReflMode", 1);
    material.SetFloat("_FogDisabled", 1);
    manager.UpdateMaterialInstance(&material);
    EXPECT_EQ(UsedKeywords(), (std::vector<std::string>{"LIGHTING_LAMBERT", "USE_COLOR_AND_VC", "USE_TEXTURE",
                                                        "DISABLE_FOG"}));
}

// What goes first depends on quality, not on cost: the normal map costs 100, but the skybox has
// the lower quality value, 30 against 50. Meeting the limit exactly is enough, so Oren-Nayar isn't
// swapped either.
TEST_F(ShaderFeatureManagerTest, OnceTheBudgetIsMetTheRemainingFeaturesStay) {
    // Oren-Nayar + normal map + skybox + texture = 330; dropping the skybox (40) meets 290.
    Describe(4, allFlags, 290);
    material.SetTexture("_MainTex", &texture);
    material.SetTexture("_BumpMap", &texture);
    material.SetFloat("_ReflMode", 1);
    manager.UpdateMaterialInstance(&material);
    EXPECT_EQ(UsedKeywords(), (std::vector<std::string>{"LIGHTING_ORENNAYAR", "USE_TEXTURE", "USE_BUMPMAP"}));
    material.SetFloat("_LodLimit", 330);
    manager.UpdateMaterialInstance(&material);
    EXPECT_EQ(UsedKeywords().size(), 4u) << "a limit equal to the total keeps every feature";
}

TEST_F(ShaderFeatureManagerTest, NumbersAreTruncatedTowardZeroWhenRead) {
    Describe(3.9f, Flags::Color, 1000);
    // Replaces the mask set by Describe with a fraction: 1.9 is read as 1, the bit of Color.
    material.SetFloat("_FeatureMask", 1.9f);
    material.SetFloat("_ColorMode", 1.7f);
    material.SetFloat("_BlendMode", 2.99f);
    material.SetFloat("_FogDisabled", 0.9f);
    manager.ReadFeatures(&material);
    EXPECT_TRUE(manager.IsFeatureEnabled(Feature::LightingBlinnPhong));
    EXPECT_TRUE(manager.IsFeatureEnabled(Feature::VertexColor));
    EXPECT_EQ(manager.blendMode, Blend::Fade);
    EXPECT_FALSE(manager.IsFeatureEnabled(Feature::Fog)) << "0.9 truncates to 0: fog stays on";
    EXPECT_EQ(manager.featureFlags, Flags::Color);

    // Mode 4 is the last that selects a lighting feature, so 5 must leave the features numbered 1
    // to 5 off, including the one the previous read had enabled.
    material.SetFloat("_LightMode", 5);
    manager.ReadFeatures(&material);
    for (int f = 1; f <= 5; ++f) EXPECT_FALSE(manager.IsFeatureEnabled(static_cast<Feature>(f)));
}

TEST_F(ShaderFeatureManagerTest, TheColourSourceFollowsTheModeTheMaskAndTheWhiteThreshold) {
    struct Case {
        float mode;
        Flags mask;
        platform::Color tint;
        Feature expected;  // None: no colour feature
    };
    const platform::Color red{1, 0, 0, 1};
    // The white test applies to mode 0 alone: modes 1 and 2 enable their feature with a white
    // tint. In the fourth case the alpha is 2e-5 below 1, and the square of that, 4e-10, is above
    // the threshold, so the tint counts. Mode 3 selects nothing even with the mask bit set.
    const std::vector<Case> cases = {
        {0, Flags::Color, red, Feature::Color},
        {0, Flags::Color, platform::Color::white(), Feature::None},
        {0, Flags::Color, {1, 1, 1, 1 - 9e-6f}, Feature::None},  // squared difference below 1e-10: still white
        {0, Flags::Color, {1, 1, 1, 1 - 2e-5f}, Feature::Color},
        {0, Flags::None, red, Feature::None},
        {1, Flags::Color, platform::Color::white(), Feature::VertexColor},
        {1, Flags::MainTexture, red, Feature::None},
        {2, Flags::Color, platform::Color::white(), Feature::ColorAndVertexColor},
        {3, Flags::Color, red, Feature::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " mask " << static_cast<int>(c.mask)
                                        << " alpha " << c.tint.a);
        material.SetFloat("_ColorMode", c.mode);
        material.SetInt("_FeatureMask", static_cast<int>(c.mask));
        material.setColor(c.tint);
        manager.ReadFeatures(&material);
        for (Feature f : {Feature::Color, Feature::VertexColor, Feature::ColorAndVertexColor})
            EXPECT_EQ(manager.IsFeatureEnabled(f), f == c.expected) << static_cast<int>(f);
    }
}

TEST_F(ShaderFeatureManagerTest, TheNormalMapIsRefusedForUnlitAndVertexLitMaterials) {
    material.SetTexture("_BumpMap", &texture);
    material.SetInt("_FeatureMask", static_cast<int>(Flags::NormalMap));
    // Indexed by _LightMode. The texture and the mask bit stay set during the loop, so the
    // lighting alone decides: modes 0 and 1 refuse the map, 2 to 4 accept it.
    const bool expected[5] = {false, false, true, true, true};
    for (int light = 0; light < 5; ++light) {
        material.SetInt("_LightMode", light);
        manager.ReadFeatures(&material);
        EXPECT_EQ(manager.IsFeatureEnabled(Feature::NormalMap), expected[light]) << "light mode " << light;
    }
    material.SetInt("_LightMode", 2);
    material.SetInt("_FeatureMask", static_cast<int>(Flags::MainTexture));
    manager.ReadFeatures(&material);
    EXPECT_FALSE(manager.IsFeatureEnabled(Feature::NormalMap)) << "the mask must allow it";
}

TEST_F(ShaderFeatureManagerTest, TheReflectionComesFromTheCubeMapOrTheSky) {
    struct Case {
        float refl;
        bool cube;
        Flags mask;
        bool cubemap, skybox;
    };
    // Mode 0 needs both the mask bit and a cube map, mode 1 needs the mask bit but works without a
    // cube map, and mode 2 gives no reflection even with both.
    const std::vector<Case> cases = {
        {0, true, Flags::CubeReflection, true, false},   {0, false, Flags::CubeReflection, false, false},
        {0, true, Flags::Color, false, false},           {1, false, Flags::CubeReflection, false, true},
        {1, true, Flags::MainTexture, false, false},     {2, true, Flags::CubeReflection, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "refl " << c.refl << " cube " << c.cube);
        material.SetFloat("_ReflMode", c.refl);
        material.SetTexture("_Cube", c.cube ? &texture : nullptr);
        material.SetInt("_FeatureMask", static_cast<int>(c.mask));
        manager.ReadFeatures(&material);
        EXPECT_EQ(manager.IsFeatureEnabled(Feature::CubemapReflection), c.cubemap);
        EXPECT_EQ(manager.IsFeatureEnabled(Feature::SkyboxReflection), c.skybox);
    }
}

TEST_F(ShaderFeatureManagerTest, EachBlendModeSetsItsTagFactorsKeywordsAndQueue) {
    struct Case {
        Blend mode;
        const char* renderType;
        int src, dst, zWrite;
        bool test, blend, premultiply;
        int queue;
    };
    const std::vector<Case> cases = {
        {Blend::Opaque, "", 1, 0, 1, false, false, false, -1},
        {Blend::Cutout, "TransparentCutout", 1, 0, 1, true, false, false, 2450},
        {Blend::Fade, "Transparent", 5, 10, 0, false, true, false, 3000},
        {Blend::Transparent, "Transparent", 1, 10, 0, false, false, true, 3000},
        {Blend::Opaque, "", 1, 0, 1, false, false, false, -1},  // back again: nothing left behind
    };
    // The cases run on one material without a reset, so a keyword or queue left from the mode
    // before shows up as a failure. Going from Cutout to Fade, for example, must remove
    // _ALPHATEST_ON.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        manager.SetupMaterialWithBlendMode(&material, c.mode);
        EXPECT_EQ(material.GetTag("RenderType", "none"), *c.renderType ? c.renderType : "none");
        EXPECT_EQ(material.GetInt("_SrcBlend"), c.src);
        EXPECT_EQ(material.GetInt("_DstBlend"), c.dst);
        EXPECT_EQ(material.GetInt("_ZWrite"), c.zWrite);
        EXPECT_EQ(material.IsKeywordEnabled("_ALPHATEST_ON"), c.test);
        EXPECT_EQ(material.IsKeywordEnabled("_ALPHABLEND_ON"), c.blend);
        EXPECT_EQ(material.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), c.premultiply);
        EXPECT_EQ(material.renderQueue, c.queue);
    }
    // Starts from Cutout because its keyword and queue differ from the opaque ones: if the unknown
    // mode 7 fell back to Opaque, the comparison with the copy would fail.
    manager.SetupMaterialWithBlendMode(&material, Blend::Cutout);
    const platform::Material before = material;
    manager.SetupMaterialWithBlendMode(&material, static_cast<Blend>(7));
    EXPECT_EQ(material.renderQueue, before.renderQueue);
    EXPECT_EQ(material.keywords(), before.keywords());
    EXPECT_EQ(material.floatProperties(), before.floatProperties());
}

TEST_F(ShaderFeatureManagerTest, SetAllKeywordsSwitchesOffWhatIsNoLongerUsed) {
    Describe(3, Flags::Color, 1000);
    material.setColor({0, 0, 1, 1});
    material.SetInt("_BlendMode", 1);
    manager.UpdateMaterialInstance(&material);
    manager.SetAllKeywords(&material);
    EXPECT_EQ(material.keywords(), (std::set<std::string, std::less<>>{"LIGHTING_BLINNPHONG", "USE_COLOR", "_ALPHATEST_ON"}));
    EXPECT_EQ(material.renderQueue, 2450);

    // The second pass changes lighting, blending and fog but not colour. The keywords of the first
    // lighting and of the cutout mode have to go, and the queue returns from 2450 to -1.
    material.SetInt("_LightMode", 0);
    material.SetInt("_BlendMode", 0);
    material.SetInt("_FogDisabled", 1);
    manager.UpdateMaterialInstance(&material);
    manager.SetAllKeywords(&material);
    EXPECT_EQ(material.keywords(), (std::set<std::string, std::less<>>{"DISABLE_FOG", "LIGHTING_UNLIT", "USE_COLOR"}));
    EXPECT_EQ(material.renderQueue, -1);
}

TEST_F(ShaderFeatureManagerTest, AccessorsReportTogglesSortingValuesAndFallbackSavings) {
    // A negative quality value is turned into -100 times itself, so -1 gives 100 and -3 gives 300;
    // a positive one, such as 70, is returned unchanged.
    EXPECT_EQ(manager.GetFeatureQualitySortingValue(Feature::Fog), 100);
    EXPECT_EQ(manager.GetFeatureQualitySortingValue(Feature::MainTexture), 300);
    EXPECT_EQ(manager.GetFeatureQualitySortingValue(Feature::LightingBlinnPhong), 70);
    // The saving is the cost of the feature minus that of its fallback: 140 - 120 = 20 and 130 -
    // 120 = 10. A feature with no fallback saves 0.
    EXPECT_EQ(manager.GetFallbackLodDifference(Feature::LightingOrenNayar), 20);
    EXPECT_EQ(manager.GetFallbackLodDifference(Feature::LightingBlinnPhong), 10);
    EXPECT_EQ(manager.GetFallbackLodDifference(Feature::MainTexture), 0);
    EXPECT_EQ(manager.GetFeatureLodImpact(Feature::NormalMap), 100);
    EXPECT_EQ(manager.GetFeatureQualityImpact(Feature::NormalMap), 50);
    EXPECT_EQ(manager.GetFeatureLodImpact(Feature::None), 0);

    EXPECT_EQ(Utility::NameToFlag(Feature::ColorAndVertexColor), Flags::Color);
    EXPECT_EQ(Utility::NameToFlag(Feature::SkyboxReflection), Flags::CubeReflection);
    EXPECT_EQ(Utility::NameToFlag(Feature::Fog), Flags::None);
    EXPECT_EQ(Utility::ignoreFeaturesOnLodLimitBar[1], Feature::Fog);

    manager.UpdateMaterialInstance(&material);
    // Toggles write to the mask of the material just read, and related features share a bit.
    // VertexColor sets the Color bit, 1, and CubemapReflection sets 8, giving 9, so Color and
    // SkyboxReflection read as on too. Clearing Color leaves 8.
    manager.SetFeatureToggleValue(Feature::VertexColor, true);
    manager.SetFeatureToggleValue(Feature::CubemapReflection, true);
    EXPECT_TRUE(manager.GetFeatureToggleValue(Feature::Color));
    EXPECT_TRUE(manager.GetFeatureToggleValue(Feature::SkyboxReflection));
    EXPECT_FALSE(manager.GetFeatureToggleValue(Feature::MainTexture));
    EXPECT_EQ(material.GetInt("_FeatureMask"), 9);
    manager.SetFeatureToggleValue(Feature::Color, false);
    EXPECT_EQ(material.GetInt("_FeatureMask"), 8);

    manager.SetFeatureEnabled(Feature::NormalMap, true);
    EXPECT_TRUE(manager.IsFeatureEnabled(Feature::NormalMap));
    EXPECT_TRUE(manager.IsFeatureUsed(Feature::NormalMap));
}

TEST_F(ShaderFeatureManagerTest, AMaterialOfAnotherShaderIsReportedAndAllowsNothing) {
    platform::Material other("Standard");
    other.SetInt("_FeatureMask", 15);
    EXPECT_FALSE(Utility::IsFeatureEnabled(&other, Flags::Color));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"This material doesn't use mobile universal shader!"});
    log.Clear();
    // One shared bit is enough. 6 holds the bits 2 and 4, and NormalMap is one of them; Color is 1
    // and CubeReflection is 8, so the second query finds nothing.
    material.SetInt("_FeatureMask", 6);
    EXPECT_TRUE(Utility::IsFeatureEnabled(&material, Flags::Color | Flags::NormalMap));
    EXPECT_FALSE(Utility::IsFeatureEnabled(&material, Flags::Color | Flags::CubeReflection));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ShaderFeatureManagerTest, ValidMaterialsAreTheSharedMaterialsOfActiveRenderersOfTheShader) {
    platform::Material other("Standard");
    auto add = [&](const char* name, platform::Material* m) -> platform::MeshRenderer& {
        auto& r = CreateNode(name).AddComponent<platform::MeshRenderer>();
        r.setSharedMaterial(m);
        return r;
    };
    add("a", &material);
    add("other", &other);
    add("b", &material);
    add("off", &material).node().SetActive(false);
    add("disabled", &material).setEnabled(false);
    add("none", nullptr);
    platform::Material second(Utility::ShaderName);
    add("c", &second);
    // Follows the order of creation and keeps duplicates: material comes twice, from a and b. The
    // inactive node, the disabled renderer, the null material and the other shader add nothing.
    EXPECT_EQ(Utility::FindAllValidMaterials(), (std::vector<platform::Material*>{&material, &material, &second}));
}

}  // namespace
