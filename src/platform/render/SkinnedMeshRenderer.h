#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace platform {

/// Draws a mesh deformed by its blend shapes at the weights held here.
class SkinnedMeshRenderer : public Renderer {
public:
    static constexpr float maxWeight = 100.0f;

    Ref<Mesh> sharedMesh;

    /// The mesh's blend-shape count; 0 without a mesh.
    int blendShapeCount() const;
    /// Weight of shape `index` (0 to 100); 0 for an index the mesh does not have.
    float GetBlendShapeWeight(int index) const;
    /// Sets shape `index` to `weight` clamped to 0..100; an index outside the mesh's
    /// shapes is refused with an error.
    void SetBlendShapeWeight(int index, float weight);
    /// Draws `mesh` from now on, with room for a weight per shape of it, so that
    /// setting one later (a dent in play) allocates nothing. Changes no weight.
    void SetMesh(Mesh* mesh);
    /// One weight per shape of the mesh, as the frontend applies them.
    std::vector<float> blendShapeWeights() const;
    /// Changes whenever a weight does: the renderer rebuilds a dented shape only then.
    std::uint64_t weightsVersion() const { return version; }

private:
    void ReserveWeights();

    std::vector<float> weights;
    std::uint64_t version = 0;
};

}  // namespace platform
