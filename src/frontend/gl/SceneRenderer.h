#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>

#include "frontend/gl/GpuMesh.h"
#include "frontend/gl/RenderStats.h"
#include "frontend/gl/ShaderProgram.h"
#include "frontend/gl/TextureCache.h"
#include "platform/core/Ref.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace platform {
class Camera;
class Material;
class Outline;
class Renderer;
class Scene;
class TrailEmitter;
}  // namespace platform

namespace frontend {

/// Draws the 3D part of a scene through a camera: mesh and skinned-mesh renderers
/// with their material tint, vertex colours and main texture, lit by the scene's
/// directional lights (ambient plus Lambert, a light-facing surface shows its
/// material colour as it is); outline bands around outlined renderers; trail
/// ribbons; transparent materials last, back to front.
///
/// Renderers that share a mesh and a shader state (texture, lighting, blending)
/// are drawn in one instanced call whatever their tints, so a street of cars with
/// their own material copies still costs one call per body shape. A skinned mesh
/// with all blend-shape weights at 0 is drawn from its shared mesh like any other;
/// a dented one gets vertex buffers of its own, uploaded when its weights change.
class SceneRenderer {
public:
    explicit SceneRenderer(TextureCache& textures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Clears the bound target (`width` × `height`) to the camera's background and draws.
    void Draw(const platform::Scene& scene, const platform::Camera& camera, int width, int height, RenderStats& stats);
    /// Frees the GPU copies of meshes and renderers that have been destroyed.
    void Sweep();

private:
    struct Item {
        const GpuMesh* mesh;
        GpuMesh::Range range;
        GLuint texture;
        bool lit;
        const platform::Outline* outline;
        float depth;
        /// Size class of the object in the world: small things are drawn before the
        /// wide surfaces under them, so the depth test spares those surfaces' pixels.
        int sizeClass;
        float instance[29];
    };
    struct SkinnedEntry {
        platform::Ref<platform::SkinnedMeshRenderer> renderer;
        std::unique_ptr<GpuMesh> mesh;
        std::vector<float> weights;
        std::uint64_t meshHash = 0;
    };
    struct MeshEntry {
        platform::Ref<platform::Mesh> mesh;
        std::unique_ptr<GpuMesh> gpu;
        int checkedFrame = -1;
    };

    const GpuMesh* MeshFor(const platform::Mesh& mesh);
    const GpuMesh* SkinnedMeshFor(const platform::SkinnedMeshRenderer& renderer);
    void AddRenderer(const platform::Renderer& renderer, const GpuMesh& mesh, const glm::mat4& viewProjection,
                     const platform::Outline* outline, float extent);
    void DrawItems(const std::vector<const Item*>& items, bool instanced, RenderStats& stats);
    void DrawTrails(const std::vector<const platform::TrailEmitter*>& trails, const platform::Camera& camera,
                    const glm::mat4& viewProjection, RenderStats& stats);

    TextureCache& textures;
    ShaderProgram meshProgram;
    ShaderProgram ribbonProgram;
    GLuint instanceBuffer = 0;
    std::size_t instanceCapacity = 0;
    GLuint ribbonVao = 0, ribbonBuffer = 0;
    std::size_t ribbonCapacity = 0;

    std::unordered_map<const platform::Mesh*, MeshEntry> meshes;
    std::unordered_map<const platform::SkinnedMeshRenderer*, SkinnedEntry> skinned;
    std::vector<Item> opaque, outlined, transparent;
    std::vector<float> instanceData;
    std::vector<std::size_t> instanceOffsets;
    int frame = 0;
};

}  // namespace frontend
