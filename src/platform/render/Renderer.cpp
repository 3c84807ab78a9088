/*
 * Manages a renderer's material slots and its listing in the scene's registry. A slot starts out
 * pointing at a shared material; material() swaps in a private copy, which `instances` owns.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderRegistry.h"

namespace platform {

Material* Renderer::sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front().get(); }

void Renderer::setSharedMaterial(Material* value) {
    if (sharedMaterials.empty()) {
        sharedMaterials.emplace_back(value);
    } else {
        sharedMaterials.front() = Ref<Material>(value);
    }
}

void Renderer::OnEnable() { RenderRegistry::Enabled(*this); }

void Renderer::OnDisable() { RenderRegistry::Disabled(*this); }

bool Renderer::HasInstance(std::size_t index) const {
    if (index >= sharedMaterials.size()) return false;
    const Material* m = sharedMaterials[index].get();
    // The search covers all owned copies, not just the one made for this slot, so a copy moved to
    // another slot is not copied again.
    for (auto& owned : instances)
        if (owned.get() == m) return m != nullptr;
    return false;
}

Material* Renderer::material(std::size_t index) {
    if (index >= sharedMaterials.size()) return nullptr;
    Material* shared = sharedMaterials[index].get();
    if (!shared) return nullptr;
    if (HasInstance(index)) return shared;
    auto copy = std::make_unique<Material>(*shared);
    copy->name += " (Instance)";
    copy->path.clear();
    // Taken before the move below, which leaves `copy` null.
    Material* result = copy.get();
    instances.push_back(std::move(copy));
    sharedMaterials[index] = Ref<Material>(result);
    return result;
}

}  // namespace platform
