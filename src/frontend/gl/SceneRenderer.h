#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <typeinfo>
#include <memory>
#include <unordered_map>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>

#include "frontend/gl/GpuMesh.h"
#include "frontend/gl/InstanceLayout.h"
#include "frontend/gl/MaterialState.h"
#include "frontend/gl/ParticleRenderer.h"
#include "frontend/gl/RenderStats.h"
#include "frontend/gl/ShaderProgram.h"
#include "frontend/gl/TextureCache.h"
#include "frontend/gl/UniversalShader.h"
#include "platform/core/Ref.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace platform {
class Camera;
class Component;
class Light;
class Material;
class Outline;
class ParticleEmitter;
class Renderer;
class RenderSettings;
class Scene;
class TrailEmitter;
}  // namespace platform

namespace frontend {

/// Draws the 3D part of a scene through a camera: mesh and skinned-mesh renderers
/// with the shader "CustomMobile/Universal" (each material's keywords pick a variant
/// of it, compiled on first use), lit by the scene's directional lights, fogged and
/// given a sky by the scene's RenderSettings; outline bands around outlined
/// renderers; trail ribbons; particles (ParticleRenderer). It draws through the
/// camera's drawn view (Camera::drawViewProjectionMatrix), which a shake moves.
///
/// Drawing order is decided in one place (OrderItems): by render queue, so opaque
/// things come first, then cut-outs, then transparent things back to front; inside
/// the opaque queues small things before the wide surfaces under them and equal state
/// together. Renderers that share a mesh and a material state are drawn in one
/// instanced call whatever their tints, so a street of cars with their own material
/// copies still costs one call per body shape. A skinned mesh with all blend-shape
/// weights at 0 is drawn from its shared mesh like any other; a dented one gets vertex
/// buffers of its own, uploaded when its weights change.
class SceneRenderer {
public:
    explicit SceneRenderer(TextureCache& textures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Clears the bound target to the camera's background and draws. `width` × `height`
    /// is the picture's size in surface pixels (the target may hold fewer); `widening`
    /// follows the camera's projection (ScreenLayout::Widening: the play area's view
    /// drawn over a larger surface).
    void Draw(const platform::Scene& scene, const platform::Camera& camera, int width, int height, RenderStats& stats,
              const glm::mat4& widening = glm::mat4(1.0f));
    /// Frees the GPU copies of meshes and renderers that have been destroyed.
    void Sweep();

private:
    struct Item {
        const GpuMesh* mesh;
        /// The mesh's place among the frame's meshes as the scene lists them: what equal
        /// items are ordered by, so the picture does not depend on where meshes sit in memory.
        std::uint32_t meshOrder;
        GpuMesh::Range range;
        /// Index into `states`: equal states, equal indices.
        std::uint32_t state;
        int queue;
        const platform::Outline* outline;
        float depth;
        /// Size class of the object in the world: small things are drawn before the
        /// wide surfaces under them, so the depth test spares those surfaces' pixels.
        int sizeClass;
        /// A rectangle of the view (x0, y0, x1, y1 from -1 to 1) holding all it covers.
        float screen[4];
        /// A layer that only darkens (MaterialState::DarkensWhenBlack, tinted black):
        /// such layers may be drawn in any order among themselves.
        bool darkens;
        float instance[InstanceLayout::floats];
    };
    struct SkinnedEntry {
        platform::Ref<platform::SkinnedMeshRenderer> renderer;
        /// Its own vertex buffers while dented; null with all weights at 0.
        std::unique_ptr<GpuMesh> mesh;
        bool deformed = false;
        /// What `deformed` and `mesh` were made from.
        std::uint64_t weightsVersion = ~std::uint64_t{0};
        const platform::Mesh* source = nullptr;
        std::uint64_t meshVersion = 0;
        /// With deep checks: the weights as last read, to catch a change the version missed.
        std::vector<float> weights;
    };
    struct MeshEntry {
        platform::Ref<platform::Mesh> mesh;
        std::unique_ptr<GpuMesh> gpu;
        /// With deep checks: the mesh's content hash at the upload.
        std::uint64_t contentHash = 0;
    };

    /// What a renderer is to the renderer, worked out once per type.
    enum class Kind : std::uint8_t { Other, Mesh, Skinned, Trail, Particles };
    Kind KindOf(const platform::Renderer& renderer);

    const GpuMesh* MeshFor(const platform::Mesh& mesh);
    const GpuMesh* SkinnedMeshFor(const platform::SkinnedMeshRenderer& renderer);
    struct Run {
        const GpuMesh* mesh;
        GpuMesh::Range range;
        std::uint32_t state;
        const platform::Outline* outline;
        std::size_t firstInstance;
        int count;
    };
    /// The camera, lights and fog every variant is drawn with in a frame.
    struct FrameUniforms {
        glm::mat4 viewProjection{1.0f};
        glm::vec3 cameraPosition{0.0f};
        int lightCount = 0;
        glm::vec3 lightDirs[4];
        glm::vec3 lightColors[4];
        glm::vec3 fogColor{0.0f};
        float fogStart = 0, fogEnd = 1;
    };

    /// What the scene's registry holds for this frame beyond the renderers.
    struct Gathered {
        const platform::RenderSettings* settings = nullptr;
        bool anyOutline = false;
    };

    // The steps of a frame, in the order Draw takes them.
    void BeginFrame();
    /// The switched-on renderers, trails, lights and emitters, from the scene's registry.
    Gathered Gather(const platform::Scene& scene);
    /// `widening` follows the camera's projection (see Draw).
    void SetFrameUniforms(const platform::Camera& camera, const glm::mat4& widening,
                          const platform::RenderSettings* settings);
    /// The renderers in view become items of the opaque, outlined or transparent queue.
    void Cull(const glm::mat4& viewProjection, bool anyOutline);
    /// Orders the items, makes their runs and uploads the instances.
    void Batch();
    void ClearTarget(const platform::Camera& camera);
    /// The outlined bodies, marking the stencil, then their bands around the marks.
    void DrawOutlined(const glm::mat4& viewProjection, int width, int height, RenderStats& stats);
    /// One instanced call for a run, with whatever program and state are bound.
    void DrawRun(const Run& run, RenderStats& stats);

    /// The state `material` draws with, on a flat-shaded surface when `flat`.
    std::uint32_t StateIndex(const platform::Material* material, bool flat);
    void AddRenderer(const platform::Renderer& renderer, const GpuMesh& mesh, const glm::mat4& viewProjection,
                     const platform::Outline* outline, float extent, const float screen[4]);
    /// Sorts the frame's items into drawing order: the one place that decides it.
    void OrderItems();
    /// Runs of equal mesh and state, in the items' order.
    std::vector<Run> MakeRuns(const std::vector<Item>& items);
    /// Runs of items sorted back to front: an item is drawn with an earlier one of its
    /// mesh and state when nothing drawn between them overlaps it on screen (or only
    /// layers that, like it, just darken), so the blend is the one of the strict order
    /// in fewer calls.
    std::vector<Run> MakeSortedRuns(const std::vector<Item>& items);
    /// How many runs back an item of the sorted queues looks for one to join.
    static constexpr std::size_t sortedRunLookBack = 32;
    /// Draws runs, each with its material state.
    void DrawRuns(const std::vector<Run>& runs, RenderStats& stats);
    void SetLights();
    void DrawTrails(const platform::Camera& camera,
                    const glm::mat4& viewProjection, RenderStats& stats);

    TextureCache& textures;
    UniversalShader universal;
    ShaderProgram outlineProgram;
    ShaderProgram ribbonProgram;
    ParticleRenderer particleRenderer;
    /// The frame's renderers, kept so that steady frames allocate nothing.
    std::vector<const platform::Renderer*> renderers;
    std::vector<const platform::TrailEmitter*> trails;
    std::vector<const platform::Light*> lights;
    std::vector<const platform::ParticleEmitter*> emitters;
    GLuint instanceBuffer = 0;
    std::size_t instanceCapacity = 0;
    GLuint ribbonVao = 0, ribbonBuffer = 0;
    std::size_t ribbonCapacity = 0;

    std::unordered_map<const std::type_info*, Kind> kinds;
    /// Meshes met so far this frame (each one's `order`).
    std::uint32_t meshesOrdered = 0;
    std::unordered_map<const platform::Mesh*, MeshEntry> meshes;
    std::unordered_map<const platform::SkinnedMeshRenderer*, SkinnedEntry> skinned;
    std::vector<Item> opaque, outlined, transparent;
    std::vector<Run> opaqueRuns, outlinedRuns, transparentRuns;
    /// The frame's distinct material states, and which state each material has.
    std::vector<MaterialState> states;
    std::map<MaterialState, std::uint32_t> stateIndex;
    /// By material, on curved surfaces [0] and flat-shaded ones [1].
    std::unordered_map<const platform::Material*, std::uint32_t> materialStates[2];
    MaterialState::SceneLook look;
    std::set<std::uint32_t> usedVariants;
    FrameUniforms uniforms;
    std::vector<float> instanceData;
    std::vector<std::size_t> instanceOffsets;
    int frame = 0;
};

}  // namespace frontend
