#pragma once

#include <map>

#include "game/shader/UniversalShaderUtility.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

/// Reads a material of the mobile shader into the feature table, trims the
/// features to the material's cost budget (costly ones fall back or are dropped,
/// cheapest-quality first) and writes keywords, blend state and queue back.
class UniversalShaderUtility::ShaderFeatureManager {
public:
    ShaderFeatureManager();

    /// The 13 features, in table order.
    std::map<FeatureName, ShaderFeature> shaderFeatures;
    FeatureFlags featureFlags = FeatureFlags::None;
    BlendMode blendMode = BlendMode::Opaque;
    /// The material last given to UpdateMaterialInstance.
    platform::Ref<platform::Material> currentMaterial;

    /// Reads `material` and fits its features to its "_LodLimit".
    void UpdateMaterialInstance(platform::Material* material);
    /// The features the material asks for (null: the current material).
    void ReadFeatures(platform::Material* material = nullptr);
    /// Decides which enabled features are used within `maximumLod`.
    void OptimizeToLod(int maximumLod);
    /// Blend state, the features' keywords and "_FeatureMask" into `material`
    /// (null: the current material).
    void SetAllKeywords(platform::Material* material = nullptr);
    void SetupMaterialWithBlendMode(platform::Material* material, BlendMode newBlendMode);
    /// The feature's keyword on when it is used, off otherwise.
    void SetKeyword(platform::Material* material, FeatureName featureName);

    /// Sets both whether the feature is asked for and whether it is used.
    void SetFeatureEnabled(FeatureName featureName, bool state);
    bool GetFeatureToggleValue(FeatureName featureName) const;
    /// Sets or clears the feature's bit of `featureFlags` and writes the mask into the
    /// current material.
    void SetFeatureToggleValue(FeatureName featureName, bool state);

    /// The cost of every feature asked for, whatever the budget let through.
    int MaxCurrentLod() const;
    bool IsFeatureEnabled(FeatureName featureName) const;
    bool IsFeatureUsed(FeatureName featureName) const;
    int GetFeatureLodImpact(FeatureName featureName) const;
    int GetFeatureQualityImpact(FeatureName featureName) const;
    /// Never-dropped features (0 or negative quality) sort far after droppable ones.
    int GetFeatureQualitySortingValue(FeatureName featureName) const;
    /// What falling back saves: 0 without a fallback.
    int GetFallbackLodDifference(FeatureName featureName) const;

private:
    const ShaderFeature* Find(FeatureName featureName) const;
};
