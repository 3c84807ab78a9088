/*
 * Keeps blend-shape weights beside a mesh that can be swapped at any time. The `weights` array may
 * be shorter or longer than the mesh's shape count, so reads check both sizes and writes make room
 * first.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace platform {

int SkinnedMeshRenderer::blendShapeCount() const { return sharedMesh ? sharedMesh->blendShapeCount() : 0; }

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || index >= blendShapeCount() || static_cast<std::size_t>(index) >= weights.size()) return 0.0f;
    return weights[static_cast<std::size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= blendShapeCount()) {
        Log::Error("SetBlendShapeWeight: index " + std::to_string(index) + " is outside the " +
                       std::to_string(blendShapeCount()) + " blend shapes of the mesh",
                   this);
        return;
    }
    if (weights.size() <= static_cast<std::size_t>(index)) ReserveWeights();
    const float value = std::clamp(weight, 0.0f, maxWeight);
    float& slot = weights[static_cast<std::size_t>(index)];
    // Setting 130 when the slot already holds 100 clamps to 100 and stops here, so the version
    // stays put and no rebuild is prompted.
    if (slot == value) return;
    slot = value;
    ++version;
}

void SkinnedMeshRenderer::SetMesh(Mesh* mesh) {
    sharedMesh.Reset(mesh);
    ReserveWeights();
}

void SkinnedMeshRenderer::ReserveWeights() {
    const auto count = static_cast<std::size_t>(blendShapeCount());
    // Grows only: going from five shapes to three keeps all five weights, and the last two count
    // again if a larger mesh returns.
    if (weights.size() < count) weights.resize(count, 0.0f);
}

std::vector<float> SkinnedMeshRenderer::blendShapeWeights() const {
    std::vector<float> out(static_cast<std::size_t>(blendShapeCount()), 0.0f);
    // With three shapes and one stored weight of 40, the result is 40, 0, 0.
    for (std::size_t i = 0; i < out.size() && i < weights.size(); ++i) out[i] = weights[i];
    return out;
}

}  // namespace platform
