#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/render/Material.h"

/// Material-side support of the mobile shader "CustomMobile/Universal": the
/// shader's options, the feature table of its keywords, and the one shared
/// ShaderFeatureManager that turns a material's properties into keywords, blend
/// state and render queue within the material's cost budget ("_LodLimit").
/// The content build and the quality setting drive it; play never does.
class UniversalShaderUtility {
public:
    enum class BlendMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };
    enum class LightingMode { Unlit = 0, VertexLit = 1, Lambert = 2, BlinnPhong = 3, OrenNayar = 4 };
    enum class ColorMode { Custom = 0, Vertex = 1, CustomAndVertex = 2 };
    enum class FogMode { Enabled = 0, Disabled = 1 };
    enum class ReflectionSource { Cubemap = 0, Skybox = 1 };
    /// Which optional features a material allows ("_FeatureMask"); a bit set.
    enum class FeatureFlags { None = 0, Color = 1, MainTexture = 2, NormalMap = 4, CubeReflection = 8 };
    /// The features of the table, in table order.
    enum class FeatureName {
        None = 0,
        LightingUnlit = 1,
        LightingVertexLit = 2,
        LightingLambert = 3,
        LightingBlinnPhong = 4,
        LightingOrenNayar = 5,
        Color = 6,
        VertexColor = 7,
        ColorAndVertexColor = 8,
        MainTexture = 9,
        NormalMap = 10,
        CubemapReflection = 11,
        SkyboxReflection = 12,
        Fog = 13,
    };

    /// One row of the feature table.
    struct ShaderFeature {
        /// The feature's cost against the budget.
        int lodImpact = 0;
        /// Negative: never dropped; otherwise larger values are dropped later.
        int qualityImpact = 0;
        FeatureName fallbackFeature = FeatureName::None;
        std::string shaderKeyword;
        /// The material asks for the feature.
        bool isEnabled = false;
        /// The feature's keyword is to be switched on.
        bool isUsed = false;
    };

    class ShaderFeatureManager;

    static constexpr const char* ShaderName = "CustomMobile/Universal";
    /// Features a display of the cost budget leaves out.
    static const std::array<FeatureName, 2> ignoreFeaturesOnLodLimitBar;

    /// The shared manager, made on first use.
    static ShaderFeatureManager& FeatureManager();

    static FeatureFlags NameToFlag(FeatureName featureName);
    static bool IsUsingMobileUniversalShader(const platform::Material* material);
    /// Whether the material's "_FeatureMask" allows any bit of `feature`; false, with
    /// an error logged, for a material of another shader.
    static bool IsFeatureEnabled(const platform::Material* material, FeatureFlags feature);
    /// The shared material of every active renderer of the active scene whose material
    /// uses the shader, in the scene's order, once per renderer.
    static std::vector<platform::Material*> FindAllValidMaterials();
};

constexpr UniversalShaderUtility::FeatureFlags operator|(UniversalShaderUtility::FeatureFlags a,
                                                         UniversalShaderUtility::FeatureFlags b) {
    return static_cast<UniversalShaderUtility::FeatureFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr UniversalShaderUtility::FeatureFlags operator&(UniversalShaderUtility::FeatureFlags a,
                                                         UniversalShaderUtility::FeatureFlags b) {
    return static_cast<UniversalShaderUtility::FeatureFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr UniversalShaderUtility::FeatureFlags operator~(UniversalShaderUtility::FeatureFlags a) {
    return static_cast<UniversalShaderUtility::FeatureFlags>(~static_cast<int>(a));
}
/// Whether the two bit sets share a bit.
constexpr bool HasAny(UniversalShaderUtility::FeatureFlags a, UniversalShaderUtility::FeatureFlags b) {
    return static_cast<int>(a & b) != 0;
}
