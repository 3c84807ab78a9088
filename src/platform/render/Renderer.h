#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace platform {

/// Base of everything the frontend draws in the 3D scene: the materials, one per
/// sub-mesh, and the shadow switches. Drawn while active and enabled.
class Renderer : public Component {
public:
    /// The materials as assigned (shared with other renderers unless instanced).
    std::vector<Ref<Material>> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;

    /// The first material, or null.
    Material* sharedMaterial() const;
    /// Sets the first material (adds the slot when there is none).
    void setSharedMaterial(Material* value);

    /// This renderer's own copy of material slot `index`: made from the shared
    /// material on first use and put into the slot, then reused, so changing it
    /// recolours this renderer only. Null for an empty or missing slot.
    /// The copy lives as long as the renderer.
    Material* material(std::size_t index = 0);
    /// Whether slot `index` holds a copy owned by this renderer.
    bool HasInstance(std::size_t index) const;

    /// Listed in the scene's RenderRegistry while switched on: an override must call these.
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;

    std::vector<std::unique_ptr<Material>> instances;
    int registrySlot = -1;  // place in the scene's RenderRegistry, or -1
};

}  // namespace platform
