#include "game/shader/MaterialQuality.h"

#include <algorithm>

#include "game/shader/ShaderFeatureManager.h"
#include "platform/core/Scene.h"
#include "platform/core/Statics.h"
#include "platform/render/Renderer.h"

namespace {
platform::StaticReset reset([] { MaterialQuality::Reset(); });
}  // namespace

void MaterialQuality::Use(Level quality) {
    level = quality;
    if (level == Level::High) {
        // Back to what the content build made: each material within its own budget.
        for (auto& [address, material] : lowered)
            if (platform::Material* m = material.get(); m && IsManaged(*m)) Setup(*m, m->GetInt("_LodLimit"));
        lowered.clear();
        pruneAt = minimumPrune;
        return;
    }
    Prepare();
}

void MaterialQuality::Prepare() {
    if (level == Level::High) return;
    // Cars come and go with materials of their own: forget the freed ones now and then.
    if (lowered.size() >= pruneAt) {
        std::erase_if(lowered, [](const auto& entry) { return entry.second.get() == nullptr; });
        pruneAt = std::max<std::size_t>(minimumPrune, lowered.size() * 2);
    }
    const platform::Scene* scene = platform::Scene::Active();
    if (!scene) return;
    // What FindAllValidMaterials finds, without a list a frame: steady frames allocate nothing.
    scene->ForEachObjectOfType<platform::Renderer>([](platform::Renderer& renderer) {
        platform::Material* material = renderer.sharedMaterial();
        if (!renderer.enabled() || !UniversalShaderUtility::IsUsingMobileUniversalShader(material)) return;
        platform::Ref<platform::Material>& known = lowered[material];
        if (known.get() == material) return;
        known.Reset(material);
        if (IsManaged(*material)) Setup(*material, std::min(material->GetInt("_LodLimit"), lowLodLimit));
    });
}

std::size_t MaterialQuality::lowCount() {
    return static_cast<std::size_t>(
        std::count_if(lowered.begin(), lowered.end(), [](const auto& entry) {
            const platform::Material* m = entry.second.get();
            return m && IsManaged(*m);
        }));
}

const char* MaterialQuality::Name(Level quality) { return quality == Level::Low ? "low" : "high"; }

bool MaterialQuality::Parse(std::string_view text, Level& quality) {
    if (text == "high") {
        quality = Level::High;
    } else if (text == "low") {
        quality = Level::Low;
    } else {
        return false;
    }
    return true;
}

void MaterialQuality::Reset() {
    level = Level::High;
    lowered.clear();
    pruneAt = minimumPrune;
}

bool MaterialQuality::IsManaged(const platform::Material& material) {
    // Materials made in code without the content's set-up keep the shader's defaults.
    return material.HasFloat("_FeatureMask");
}

void MaterialQuality::Setup(platform::Material& material, int lodLimit) {
    auto& manager = UniversalShaderUtility::FeatureManager();
    manager.ReadFeatures(&material);
    manager.OptimizeToLod(lodLimit);
    manager.SetAllKeywords(&material);
}
