#include "platform/render/RenderRegistry.h"

#include <algorithm>

#include "platform/render/Light.h"
#include "platform/render/Outline.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {

// A few of these in a scene: a plain list kept in creation order.
template <class T>
void AddInOrder(std::vector<T*>& list, T& item) {
    auto at = std::upper_bound(list.begin(), list.end(), item.sceneOrder(),
                               [](int order, const T* other) { return order < other->sceneOrder(); });
    list.insert(at, &item);
}

RenderRegistry* RegistryOf(const Component& c, bool make) {
    Scene* scene = c.scene();
    if (!scene) return nullptr;
    return make ? &scene->GetSystem<RenderRegistry>() : scene->FindSystem<RenderRegistry>();
}

}  // namespace

void RenderRegistry::Add(Renderer& renderer) {
    if (renderer.registrySlot >= 0) return;
    // Components are switched on mostly in the order they were made: the end is the place.
    const Renderer* last = nullptr;
    for (auto it = rendererList.rbegin(); it != rendererList.rend() && !(last = *it); ++it) {
    }
    if (!last || last->sceneOrder() < renderer.sceneOrder()) {
        renderer.registrySlot = static_cast<int>(rendererList.size());
        rendererList.push_back(&renderer);
        return;
    }
    Compact();
    auto at = std::upper_bound(rendererList.begin(), rendererList.end(), renderer.sceneOrder(),
                               [](int order, const Renderer* other) { return order < other->sceneOrder(); });
    at = rendererList.insert(at, &renderer);
    for (auto i = static_cast<std::size_t>(at - rendererList.begin()); i < rendererList.size(); ++i)
        rendererList[i]->registrySlot = static_cast<int>(i);
}

void RenderRegistry::Remove(Renderer& renderer) {
    const int slot = renderer.registrySlot;
    if (slot < 0) return;
    rendererList[static_cast<std::size_t>(slot)] = nullptr;
    renderer.registrySlot = -1;
    ++gaps;
    if (rendererList.size() > 64 && gaps > rendererList.size() / 2) Compact();
}

void RenderRegistry::Compact() {
    if (gaps == 0) return;
    std::erase(rendererList, nullptr);
    for (std::size_t i = 0; i < rendererList.size(); ++i) rendererList[i]->registrySlot = static_cast<int>(i);
    gaps = 0;
}

void RenderRegistry::Enabled(Renderer& renderer) {
    if (RenderRegistry* r = RegistryOf(renderer, true)) r->Add(renderer);
}
void RenderRegistry::Disabled(Renderer& renderer) {
    if (RenderRegistry* r = RegistryOf(renderer, false)) r->Remove(renderer);
}
void RenderRegistry::Enabled(Light& light) {
    if (RenderRegistry* r = RegistryOf(light, true)) AddInOrder(r->lightList, light);
}
void RenderRegistry::Disabled(Light& light) {
    if (RenderRegistry* r = RegistryOf(light, false)) std::erase(r->lightList, &light);
}
void RenderRegistry::Enabled(Outline& outline) {
    if (RenderRegistry* r = RegistryOf(outline, true)) AddInOrder(r->outlineList, outline);
}
void RenderRegistry::Disabled(Outline& outline) {
    if (RenderRegistry* r = RegistryOf(outline, false)) std::erase(r->outlineList, &outline);
}
void RenderRegistry::Enabled(RenderSettings& settings) {
    if (RenderRegistry* r = RegistryOf(settings, true)) AddInOrder(r->settingsList, settings);
}
void RenderRegistry::Disabled(RenderSettings& settings) {
    if (RenderRegistry* r = RegistryOf(settings, false)) std::erase(r->settingsList, &settings);
}

}  // namespace platform
