/*
 * Answers questions about materials of one shader and owns the single feature manager its callers
 * share. The manager is built on first demand; once the reset hook has dropped it, the next call
 * builds a fresh one with default state. The material queries keep no state and go through
 * IsUsingMobileUniversalShader, which also screens out null.
 */
#include "game/shader/UniversalShaderUtility.h"

#include <memory>

#include "game/shader/ShaderFeatureManager.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Statics.h"
#include "platform/render/Renderer.h"

namespace {

std::unique_ptr<UniversalShaderUtility::ShaderFeatureManager> sharedManager;
platform::StaticReset reset([] { sharedManager.reset(); });

}  // namespace

const std::array<UniversalShaderUtility::FeatureName, 2> UniversalShaderUtility::ignoreFeaturesOnLodLimitBar = {
    FeatureName::None, FeatureName::Fog};

// The reference is good only until sharedManager is reset, so fetch it again instead of storing
// it.
UniversalShaderUtility::ShaderFeatureManager& UniversalShaderUtility::FeatureManager() {
    if (!sharedManager) sharedManager = std::make_unique<ShaderFeatureManager>();
    return *sharedManager;
}

// Lighting and fog have no bit in the mask and give None, for which HasAny is false whatever the
// mask.
UniversalShaderUtility::FeatureFlags UniversalShaderUtility::NameToFlag(FeatureName featureName) {
    switch (featureName) {
        case FeatureName::Color:
        case FeatureName::VertexColor:
        case FeatureName::ColorAndVertexColor: return FeatureFlags::Color;
        case FeatureName::MainTexture: return FeatureFlags::MainTexture;
        case FeatureName::NormalMap: return FeatureFlags::NormalMap;
        case FeatureName::CubemapReflection:
        case FeatureName::SkyboxReflection: return FeatureFlags::CubeReflection;
        default: return FeatureFlags::None;
    }
}

bool UniversalShaderUtility::IsUsingMobileUniversalShader(const platform::Material* material) {
    return material && material->shader == ShaderName;
}

bool UniversalShaderUtility::IsFeatureEnabled(const platform::Material* material, FeatureFlags feature) {
    if (!IsUsingMobileUniversalShader(material)) {
        platform::Log::Error("This material doesn't use mobile universal shader!", material);
        return false;
    }
    // One shared bit is enough: mask 4 against Color | NormalMap, which is 5, gives true.
    return HasAny(static_cast<FeatureFlags>(material->GetInt("_FeatureMask")), feature);
}

std::vector<platform::Material*> UniversalShaderUtility::FindAllValidMaterials() {
    std::vector<platform::Material*> found;
    const platform::Scene* scene = platform::Scene::Active();
    if (!scene) return found;
    for (platform::Renderer* renderer : scene->FindObjectsOfType<platform::Renderer>()) {
        if (!renderer->enabled()) continue;
        platform::Material* material = renderer->sharedMaterial();
        // A material shared by two renderers is added twice, so a caller that needs it once must
        // remove repeats.
        if (IsUsingMobileUniversalShader(material)) found.push_back(material);
    }
    return found;
}
