#include "game/economy/CustomizationManager.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Statics.h"

namespace {

platform::Ref<CustomizationManager> instance;
platform::StaticReset resetInstance([] { instance.Reset(); });

}  // namespace

CustomizationManager* CustomizationManager::Instance() {
    if (!instance) {
        platform::Scene* scene = platform::Scene::Active();
        instance.Reset(scene ? scene->FindFirstObjectOfType<CustomizationManager>() : nullptr);
    }
    return instance.get();
}

platform::TemplateRef<CarSkin> CustomizationManager::RandomCarSkin() const {
    // An empty list is a content fault; answering with no body beats indexing it.
    if (carSkins.empty()) {
        platform::Log::Error(node().name + ": carSkins is empty", this);
        return {};
    }
    return carSkins[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(carSkins.size())))];
}

void CustomizationManager::Awake() {
    instance.Reset(this);
    // The rest of the creation step (the skin buttons) lands with skin customization.
}
