/*
 * Runs each material found in use through the feature manager once, in the order read, reduce,
 * write back, and does nothing at high quality.
 */
#include "app/MaterialQuality.h"

#include <algorithm>

#include "game/shader/ShaderFeatureManager.h"

namespace app {

void MaterialQuality::Prepare() {
    if (!lowQuality) return;
    auto& manager = UniversalShaderUtility::FeatureManager();
    for (platform::Material* material : UniversalShaderUtility::FindAllValidMaterials()) {
        platform::Ref<platform::Material>& known = seen[material];
        if (known.get() == material) continue;
        known.Reset(material);
        // Materials made in code without the content's set-up keep the shader's defaults.
        if (!material->HasFloat("_FeatureMask")) continue;
        manager.ReadFeatures(material);
        // The stricter limit wins: a material at 100 stays at 100, one at 300 drops to 130.
        manager.OptimizeToLod(std::min(material->GetInt("_LodLimit"), lowLodLimit));
        manager.SetAllKeywords(material);
    }
}

}  // namespace app
