/*
 * Turns a material's integer properties, textures and tint into rows of a feature table, and those
 * rows back into shader keywords and blend state. In each row isEnabled records what the material
 * asks for, and isUsed what its keyword will be. ReadFeatures sets both, OptimizeToLod then
 * changes only isUsed to meet a cost limit, and SetAllKeywords writes the result out. That order
 * matters, because writing relies on the rows, featureFlags and blendMode left by the last read.
 * Reading and trimming leave the material itself untouched.
 */
#include "game/shader/ShaderFeatureManager.h"

#include <algorithm>
#include <vector>

namespace {

using Utility = UniversalShaderUtility;
using FeatureName = Utility::FeatureName;
using FeatureFlags = Utility::FeatureFlags;

// Blend factor numbers of the rendering platform's list.
constexpr int blendZero = 0, blendOne = 1, blendSrcAlpha = 5, blendOneMinusSrcAlpha = 10;

// The shader's default tint when a material sets none.
platform::Color TintOf(const platform::Material& material) {
    return material.HasColor("_Color") ? material.color() : platform::Color::white();
}

// Compares the squared distance over all four channels with about 1e-10, a distance of about
// 0.00001. A single 8-bit step, 1/255, squares to about 0.000015 and so already counts as a tint.
bool IsOpaqueWhite(const platform::Color& c) {
    const float dr = c.r - 1, dg = c.g - 1, db = c.b - 1, da = c.a - 1;
    return dr * dr + dg * dg + db * db + da * da < 9.99999944e-11f;
}

}  // namespace

// The numbers steer OptimizeToLod: a negative quality keeps a feature, and a fallback should be a
// row that is itself kept, as Lambert is with -1. FeatureName::None gets no row, so looking it up
// finds nothing, which is how "no fallback" works.
Utility::ShaderFeatureManager::ShaderFeatureManager() {
    auto add = [this](FeatureName name, const char* keyword, int lod, int quality, FeatureName fallback) {
        ShaderFeature feature;
        feature.lodImpact = lod;
        feature.qualityImpact = quality;
        feature.fallbackFeature = fallback;
        feature.shaderKeyword = keyword;
        shaderFeatures.emplace(name, feature);
    };
    add(FeatureName::LightingUnlit, "LIGHTING_UNLIT", 100, -1, FeatureName::None);
    add(FeatureName::LightingVertexLit, "LIGHTING_VERTEXLIT", 110, -1, FeatureName::None);
    add(FeatureName::LightingLambert, "LIGHTING_LAMBERT", 120, -1, FeatureName::None);
    add(FeatureName::LightingBlinnPhong, "LIGHTING_BLINNPHONG", 130, 70, FeatureName::LightingLambert);
    add(FeatureName::LightingOrenNayar, "LIGHTING_ORENNAYAR", 140, 70, FeatureName::LightingLambert);
    add(FeatureName::Color, "USE_COLOR", 10, -2, FeatureName::None);
    add(FeatureName::VertexColor, "USE_VC", 10, -2, FeatureName::None);
    add(FeatureName::ColorAndVertexColor, "USE_COLOR_AND_VC", 10, -2, FeatureName::None);
    add(FeatureName::MainTexture, "USE_TEXTURE", 50, -3, FeatureName::None);
    add(FeatureName::NormalMap, "USE_BUMPMAP", 100, 50, FeatureName::None);
    add(FeatureName::CubemapReflection, "USE_REFLECTIONS", 50, 30, FeatureName::None);
    add(FeatureName::SkyboxReflection, "USE_SKYBOX", 40, 30, FeatureName::None);
    // This row works in reverse: its keyword turns fog off, so the feature is enabled when the
    // material disables fog, and it still adds 10 to the cost.
    add(FeatureName::Fog, "DISABLE_FOG", 10, -1, FeatureName::None);
}

const Utility::ShaderFeature* Utility::ShaderFeatureManager::Find(FeatureName featureName) const {
    auto it = shaderFeatures.find(featureName);
    return it == shaderFeatures.end() ? nullptr : &it->second;
}

// Null clears the current material but leaves the rows, flags and blend mode of the last read in
// place. Otherwise reading comes before trimming, since it resets isUsed on each row and so clears
// a fallback that an earlier trim switched on.
void Utility::ShaderFeatureManager::UpdateMaterialInstance(platform::Material* material) {
    currentMaterial.Reset(material);
    if (!material) return;
    ReadFeatures(material);
    OptimizeToLod(material->GetInt("_LodLimit"));
}

void Utility::ShaderFeatureManager::ReadFeatures(platform::Material* material) {
    if (!material) material = currentMaterial.get();
    if (!material) return;
    featureFlags = static_cast<FeatureFlags>(material->GetInt("_FeatureMask"));
    blendMode = static_cast<BlendMode>(material->GetInt("_BlendMode"));
    const int light = material->GetInt("_LightMode");
    const int color = material->GetInt("_ColorMode");
    const int refl = material->GetInt("_ReflMode");
    const FeatureFlags flags = featureFlags;

    SetFeatureEnabled(FeatureName::LightingUnlit, light == 0);
    SetFeatureEnabled(FeatureName::LightingVertexLit, light == 1);
    SetFeatureEnabled(FeatureName::LightingLambert, light == 2);
    SetFeatureEnabled(FeatureName::LightingBlinnPhong, light == 3);
    SetFeatureEnabled(FeatureName::LightingOrenNayar, light == 4);

    const bool colorAllowed = HasAny(flags, FeatureFlags::Color);
    // Mode 0 also needs a tint other than opaque white. A material without "_Color" counts as
    // white, so its feature stays off and costs nothing.
    SetFeatureEnabled(FeatureName::Color, color == 0 && colorAllowed && !IsOpaqueWhite(TintOf(*material)));
    SetFeatureEnabled(FeatureName::VertexColor, color == 1 && colorAllowed);
    SetFeatureEnabled(FeatureName::ColorAndVertexColor, color == 2 && colorAllowed);

    SetFeatureEnabled(FeatureName::MainTexture,
                      material->GetTexture("_MainTex") && HasAny(flags, FeatureFlags::MainTexture));
    SetFeatureEnabled(FeatureName::NormalMap, material->GetTexture("_BumpMap") && light != 0 && light != 1 &&
                                                  HasAny(flags, FeatureFlags::NormalMap));

    const bool reflectionAllowed = HasAny(flags, FeatureFlags::CubeReflection);
    if (refl == 0) {
        SetFeatureEnabled(FeatureName::CubemapReflection, material->GetTexture("_Cube") && reflectionAllowed);
        SetFeatureEnabled(FeatureName::SkyboxReflection, false);
    } else {
        SetFeatureEnabled(FeatureName::CubemapReflection, false);
        SetFeatureEnabled(FeatureName::SkyboxReflection, refl == 1 && reflectionAllowed);
    }
    SetFeatureEnabled(FeatureName::Fog, material->GetInt("_FogDisabled") != 0);
}

// Keeps everything when the sum fits, otherwise gives up enabled features of quality 0 or more,
// lowest first, until it does. Blinn-Phong 130, main texture 50, normal map 100 and cubemap 50
// make 330. A limit of 300 drops the cubemap and stops at 280; a limit of 200 drops the normal map
// too and stops at 180. At a limit of 100 Blinn-Phong also falls back to Lambert, which saves only
// 10, and the sum stays at 170, so the limit is a target and not a guarantee.
void Utility::ShaderFeatureManager::OptimizeToLod(int maximumLod) {
    std::vector<ShaderFeature*> enabled;
    int total = 0;
    for (auto& [name, feature] : shaderFeatures) {
        if (!feature.isEnabled) continue;
        enabled.push_back(&feature);
        total += feature.lodImpact;
    }
    if (total <= maximumLod) {
        for (ShaderFeature* feature : enabled) feature->isUsed = true;
        return;
    }
    std::stable_sort(enabled.begin(), enabled.end(),
                     [](const ShaderFeature* a, const ShaderFeature* b) { return a->qualityImpact < b->qualityImpact; });
    bool fits = false;
    for (ShaderFeature* feature : enabled) {
        if (fits || feature->qualityImpact < 0) {
            feature->isUsed = true;
            continue;
        }
        feature->isUsed = false;
        // Only the difference is saved when a fallback takes over: Oren-Nayar to Lambert saves 140
        // - 120 = 20.
        int saving = feature->lodImpact;
        auto fallback = shaderFeatures.find(feature->fallbackFeature);
        if (fallback != shaderFeatures.end()) {
            fallback->second.isUsed = true;
            saving -= fallback->second.lodImpact;
        }
        total -= saving;
        fits = total <= maximumLod;
    }
}

void Utility::ShaderFeatureManager::SetAllKeywords(platform::Material* material) {
    if (!material) material = currentMaterial.get();
    if (!material) return;
    SetupMaterialWithBlendMode(material, blendMode);
    // Starts at 1 because None has no row. A feature added to the enum needs the upper bound
    // raised, or this loop skips its keyword.
    for (int f = 1; f <= 13; ++f) SetKeyword(material, static_cast<FeatureName>(f));
    material->SetInt("_FeatureMask", static_cast<int>(featureFlags));
}

// Writes the full set of properties for a mode, keywords to switch off included, so the previous
// mode leaves nothing behind. An unknown mode returns before the first write and the material
// stays as it was.
void Utility::ShaderFeatureManager::SetupMaterialWithBlendMode(platform::Material* material, BlendMode newBlendMode) {
    if (!material) return;
    struct Setup {
        const char* renderType;
        int src, dst, zWrite;
        bool alphaTest, alphaBlend, alphaPremultiply;
        int queue;
    };
    Setup s;
    switch (newBlendMode) {
        case BlendMode::Opaque: s = {"", blendOne, blendZero, 1, false, false, false, -1}; break;
        case BlendMode::Cutout: s = {"TransparentCutout", blendOne, blendZero, 1, true, false, false, 2450}; break;
        // Fade weights the source by its alpha while blending; Transparent adds it at full weight
        // and turns on the premultiply keyword instead. Both leave depth writing off and use queue
        // 3000.
        case BlendMode::Fade:
            s = {"Transparent", blendSrcAlpha, blendOneMinusSrcAlpha, 0, false, true, false, 3000};
            break;
        case BlendMode::Transparent: s = {"Transparent", blendOne, blendOneMinusSrcAlpha, 0, false, false, true, 3000}; break;
        default: return;
    }
    material->SetOverrideTag("RenderType", s.renderType);
    material->SetInt("_SrcBlend", s.src);
    material->SetInt("_DstBlend", s.dst);
    material->SetInt("_ZWrite", s.zWrite);
    material->SetKeyword("_ALPHATEST_ON", s.alphaTest);
    material->SetKeyword("_ALPHABLEND_ON", s.alphaBlend);
    material->SetKeyword("_ALPHAPREMULTIPLY_ON", s.alphaPremultiply);
    material->renderQueue = s.queue;
}

void Utility::ShaderFeatureManager::SetKeyword(platform::Material* material, FeatureName featureName) {
    const ShaderFeature* feature = Find(featureName);
    if (!material || !feature) return;
    material->SetKeyword(feature->shaderKeyword, feature->isUsed);
}

void Utility::ShaderFeatureManager::SetFeatureEnabled(FeatureName featureName, bool state) {
    auto it = shaderFeatures.find(featureName);
    if (it == shaderFeatures.end()) return;
    it->second.isEnabled = state;
    it->second.isUsed = state;
}

bool Utility::ShaderFeatureManager::GetFeatureToggleValue(FeatureName featureName) const {
    return HasAny(NameToFlag(featureName), featureFlags);
}

// Changes the mask only; isEnabled and isUsed follow at the next ReadFeatures. The three colour
// features share one bit, as do the two reflections, so toggling one toggles its siblings.
// Lighting and fog map to no bit and leave the mask unchanged.
void Utility::ShaderFeatureManager::SetFeatureToggleValue(FeatureName featureName, bool state) {
    const FeatureFlags bits = NameToFlag(featureName);
    featureFlags = state ? featureFlags | bits : featureFlags & ~bits;
    if (platform::Material* material = currentMaterial.get())
        material->SetInt("_FeatureMask", static_cast<int>(featureFlags));
}

int Utility::ShaderFeatureManager::MaxCurrentLod() const {
    int total = 0;
    for (const auto& [name, feature] : shaderFeatures)
        if (feature.isEnabled) total += feature.lodImpact;
    return total;
}

bool Utility::ShaderFeatureManager::IsFeatureEnabled(FeatureName featureName) const {
    const ShaderFeature* feature = Find(featureName);
    return feature && feature->isEnabled;
}

bool Utility::ShaderFeatureManager::IsFeatureUsed(FeatureName featureName) const {
    const ShaderFeature* feature = Find(featureName);
    return feature && feature->isUsed;
}

int Utility::ShaderFeatureManager::GetFeatureLodImpact(FeatureName featureName) const {
    const ShaderFeature* feature = Find(featureName);
    return feature ? feature->lodImpact : 0;
}

int Utility::ShaderFeatureManager::GetFeatureQualityImpact(FeatureName featureName) const {
    const ShaderFeature* feature = Find(featureName);
    return feature ? feature->qualityImpact : 0;
}

// Scaling by -100 lifts negative qualities above the droppable ones: -1 becomes 100, while the
// highest droppable quality in the table is 70.
int Utility::ShaderFeatureManager::GetFeatureQualitySortingValue(FeatureName featureName) const {
    const int quality = GetFeatureQualityImpact(featureName);
    return quality <= 0 ? quality * -100 : quality;
}

int Utility::ShaderFeatureManager::GetFallbackLodDifference(FeatureName featureName) const {
    const ShaderFeature* feature = Find(featureName);
    if (!feature) return 0;
    const ShaderFeature* fallback = Find(feature->fallbackFeature);
    return fallback ? feature->lodImpact - fallback->lodImpact : 0;
}
