/*
 * Draws one scene through one camera into the framebuffer that is bound. Draw takes the live
 * renderers from the scene's registry, drops those outside the view, splits the rest into one item
 * per sub-mesh and merges items of equal mesh and state into runs, each drawn with one instanced
 * call. The run lists share one instance buffer, filled and uploaded before the first draw, and
 * refer to materials by index into a table rebuilt every frame, so runs mean nothing beyond their
 * frame. Opaque things come first, then outlined bodies, trails, blended surfaces and particles,
 * each pass relying on the depth and GL state left by the one before. GPU copies of meshes outlive
 * the frame and are refreshed by version number.
 */
#include "frontend/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <typeinfo>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "frontend/gl/StreamBuffer.h"
#include "platform/core/Invariant.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TrailEmitter.h"

namespace frontend {

namespace {

// The cap on directional lights: SetLights skips any beyond it, in registry order, and writes the
// light arrays in `uniforms` up to this length.
constexpr int maxLights = 4;
// Share of a surface's colour that it keeps facing away from every light.
constexpr float ambient = 0.5f;

// The outline band: the body's shell pushed out along the projected smooth normal
// by a fixed number of pixels, in one colour.
const char* outlineVertexSource = R"(#version 300 es
uniform mat4 uViewProj;
uniform float uOutlineWidth;
uniform vec2 uViewport;
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec3 aSmoothNormal;
layout(location = 5) in mat4 aModel;
layout(location = 9) in mat3 aNormalMatrix;
void main() {
    vec4 clip = uViewProj * (aModel * vec4(aPosition, 1.0));
    vec3 n = normalize(aNormalMatrix * aSmoothNormal);
    vec2 dir = (uViewProj * vec4(n, 0.0)).xy;
    float len = length(dir);
    if (len > 1e-6) clip.xy += dir / len * uOutlineWidth * 2.0 / uViewport * clip.w;
    gl_Position = clip;
}
)";

const char* outlineFragmentSource = R"(#version 300 es
precision mediump float;
uniform vec4 uOutlineColor;
out vec4 fragColor;
void main() { fragColor = uOutlineColor; }
)";

// Ribbon vertices are already in world space, so there is no model matrix. Locations 0 and 1 match
// the layout set up in the constructor.
const char* ribbonVertexSource = R"(#version 300 es
uniform mat4 uViewProj;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* ribbonFragmentSource = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// No material gives light grey; a material without "_Color" gives white, so that multiplying by
// the tint changes nothing.
platform::Color TintOf(const platform::Material* m) {
    if (!m) return {0.8f, 0.8f, 0.8f, 1};
    return m->HasColor("_Color") ? m->color() : platform::Color::white();
}

// Whether any of the box (grown by `margin`) may be on screen: false only when all eight
// corners lie beyond one side of the view volume. `screen` gets a rectangle of the view
// (x0, y0, x1, y1 from -1 to 1) that holds all the box may cover: the whole view when a
// corner is behind the eye.
bool InView(const platform::Bounds& box, float margin, const glm::mat4& modelViewProjection, float screen[4]) {
    // The margin is in the box's own space, before the model matrix, so it scales with the object.
    const glm::vec3 lo = box.min - glm::vec3(margin), hi = box.max + glm::vec3(margin);
    // Corners beyond each of the six sides. The tests compare with w instead of dividing by it, so
    // they also hold for corners behind the eye.
    int outside[6] = {0, 0, 0, 0, 0, 0};
    // The rectangle starts inside out, so that each corner in front of the eye can only widen it.
    float x0 = 1, y0 = 1, x1 = -1, y1 = -1;
    bool behind = false;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the corner: i = 5 (binary 101) takes hi.x, lo.y and hi.z.
        const glm::vec4 p = modelViewProjection *
                            glm::vec4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1.0f);
        outside[0] += p.x < -p.w;
        outside[1] += p.x > p.w;
        outside[2] += p.y < -p.w;
        outside[3] += p.y > p.w;
        outside[4] += p.z < -p.w;
        outside[5] += p.z > p.w;
        // Dividing by a w near zero or below would throw the point far off or mirror it, so such a
        // corner gives no usable screen position.
        if (p.w <= 1e-6f) {
            behind = true;
            continue;
        }
        x0 = std::min(x0, p.x / p.w);
        y0 = std::min(y0, p.y / p.w);
        x1 = std::max(x1, p.x / p.w);
        y1 = std::max(y1, p.y / p.w);
    }
    // Corners spread beyond different sides do not count as hidden, so a box just off a corner of
    // the view may pass: that costs a draw but never loses an object. On false, `screen` is left
    // unwritten.
    for (int n : outside)
        if (n == 8) return false;
    if (behind) x0 = y0 = -1, x1 = y1 = 1;
    // Cut to the view: a box reaching from x = -1.4 to 0.2 yields -1 to 0.2.
    screen[0] = std::max(x0, -1.0f);
    screen[1] = std::max(y0, -1.0f);
    screen[2] = std::min(x1, 1.0f);
    screen[3] = std::min(y1, 1.0f);
    return true;
}

// The nearest enabled Outline on the node or above it.
const platform::Outline* FindOutline(const platform::Node& node) {
    // A disabled outline does not end the search, so one further up can still apply.
    for (const platform::Node* n = &node; n; n = n->parent())
        for (const auto& c : n->components())
            if (auto* o = dynamic_cast<const platform::Outline*>(c.get()); o && o->enabled()) return o;
    return nullptr;
}

}  // namespace

// Creates GL objects, so a GL context must be current.
SceneRenderer::SceneRenderer(TextureCache& cache)
    : textures(cache),
      outlineProgram("outline", outlineVertexSource, outlineFragmentSource),
      ribbonProgram("ribbon", ribbonVertexSource, ribbonFragmentSource) {
    // Only the name is made here; Batch gives the buffer its storage.
    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &ribbonVao);
    glGenBuffers(1, &ribbonBuffer);
    glBindVertexArray(ribbonVao);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonBuffer);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    // Seven floats a vertex, 28 bytes: position first, colour from byte 12. The vertex array
    // remembers ribbonBuffer from these calls, so the buffer has to be bound before them.
    // DrawTrails writes the same layout.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    // The delete calls need a current GL context, so the renderer has to go before its context
    // does.
    meshes.clear();
    skinned.clear();
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &ribbonBuffer);
    glDeleteVertexArrays(1, &ribbonVao);
}

SceneRenderer::Kind SceneRenderer::KindOf(const platform::Renderer& renderer) {
    // By the exact type: a failed cast walks the whole class tree, for every renderer
    // every frame.
    const std::type_info* type = &typeid(renderer);
    // The key is the address of the type's type_info. Should one type have two such objects, the
    // second merely gets an entry of its own with the same kind.
    if (auto known = kinds.find(type); known != kinds.end()) return known->second;
    Kind kind = Kind::Other;
    // The casts also accept derived classes, which is what makes the static_casts in Gather and
    // Cull valid for a kind.
    if (dynamic_cast<const platform::TrailEmitter*>(&renderer)) {
        kind = Kind::Trail;
    } else if (dynamic_cast<const platform::ParticleEmitter*>(&renderer)) {
        kind = Kind::Particles;
    } else if (dynamic_cast<const platform::MeshRenderer*>(&renderer)) {
        kind = Kind::Mesh;
    } else if (dynamic_cast<const platform::SkinnedMeshRenderer*>(&renderer)) {
        kind = Kind::Skinned;
    }
    // Other is remembered too, so an unknown type pays for the four failed casts only once.
    kinds.emplace(type, kind);
    return kind;
}

// Returns the GPU copy of a mesh, uploading it on first use or after a version change. The cache
// entry owns the result, so the pointer is good for this frame's runs but not for keeping.
const GpuMesh* SceneRenderer::MeshFor(const platform::Mesh& mesh) {
    MeshEntry& entry = meshes[&mesh];
    // The key is a bare address, which a later mesh may reuse. If the entry's reference does not
    // lead to this very mesh, the entry is new or stale and starts over, dropping any old GPU
    // copy.
    if (entry.mesh.get() != &mesh) {
        entry = MeshEntry{};
        entry.mesh = platform::Ref<platform::Mesh>(const_cast<platform::Mesh*>(&mesh));
    }
    // Meshes built in code may be edited at any time: they say so by their version.
    if (!entry.gpu || entry.gpu->version != mesh.version()) {
        if (!entry.gpu) entry.gpu = std::make_unique<GpuMesh>();
        entry.gpu->Upload(mesh);
        entry.gpu->version = mesh.version();
        if constexpr (platform::kDeepChecks) entry.contentHash = mesh.ContentHash();
    } else if constexpr (platform::kDeepChecks) {
        // An edit that leaves the version alone would keep the old upload on screen; comparing the
        // contents catches it.
        CRASHROADS_INVARIANT(entry.contentHash == mesh.ContentHash(),
                             "a drawn mesh was edited without MarkModified: its version did not change");
    }
    return entry.gpu.get();
}

// Gives the mesh to draw for a renderer with blend shapes: a deformed copy of its own, or the
// shared one. `sharedMesh` must be set; Cull checks that before calling.
const GpuMesh* SceneRenderer::SkinnedMeshFor(const platform::SkinnedMeshRenderer& renderer) {
    const platform::Mesh& mesh = *renderer.sharedMesh;
    SkinnedEntry& entry = skinned[&renderer];
    // As in MeshFor, guards against an address reused by another renderer.
    if (entry.renderer.get() != &renderer) {
        entry = SkinnedEntry{};
        entry.renderer = platform::Ref<platform::SkinnedMeshRenderer>(const_cast<platform::SkinnedMeshRenderer*>(&renderer));
    }
    // The weights are read only when they, or the mesh, changed.
    if (entry.weightsVersion != renderer.weightsVersion() || entry.source != &mesh ||
        entry.meshVersion != mesh.version()) {
        entry.weightsVersion = renderer.weightsVersion();
        // Kept only to be compared, never followed, so it may outlive the mesh it points to.
        entry.source = &mesh;
        entry.meshVersion = mesh.version();
        const std::vector<float> weights = renderer.blendShapeWeights();
        // A single weight other than 0 makes a private copy necessary, and that renderer can then
        // no longer share an instanced draw.
        entry.deformed = std::any_of(weights.begin(), weights.end(), [](float w) { return w != 0.0f; });
        if constexpr (platform::kDeepChecks) entry.weights = weights;
        if (entry.deformed) {
            std::vector<glm::vec3> positions, normals;
            mesh.ApplyBlendShapes(weights, positions, normals);
            if (!entry.mesh) entry.mesh = std::make_unique<GpuMesh>();
            // Only positions and normals are replaced; the rest of the upload comes from the
            // shared mesh.
            entry.mesh->Upload(mesh, &positions, &normals);
        } else {
            // Back at rest, the private copy's GPU memory is released.
            entry.mesh.reset();
        }
    } else if constexpr (platform::kDeepChecks) {
        CRASHROADS_INVARIANT(entry.weights == renderer.blendShapeWeights(),
                             "a skinned renderer's weights changed without a new weights version");
    }
    // With all weights at 0 the shared mesh serves, drawn with its other users.
    return entry.deformed ? entry.mesh.get() : MeshFor(mesh);
}

// Turns a material into an index into `states`, in two steps: a quick lookup by pointer, then one
// by content, so that different materials with equal state share an index and can be drawn
// together. `look` must be set for the frame first, as it goes into the state. A null material is
// a valid key.
std::uint32_t SceneRenderer::StateIndex(const platform::Material* material, bool flat) {
    // Flat and other sub-meshes are kept apart, because the same material may get a different
    // shader variant on each.
    auto& known = materialStates[flat ? 1 : 0];
    auto found = known.find(material);
    if (found != known.end()) return found->second;
    MaterialState state = MaterialState::For(material, textures, look);
    if (flat && state.variant.CanLightFlatSurfacePerVertex()) state.variant.lightPerVertex = true;
    // The value offered is the index the state would get: with three states known, a new one
    // becomes 3. If an equal state exists, emplace keeps its index and nothing is appended.
    auto [it, added] = stateIndex.emplace(state, static_cast<std::uint32_t>(states.size()));
    if (added) states.push_back(state);
    known.emplace(material, it->second);
    return it->second;
}

// Makes one item per drawable sub-mesh and puts it in the list for its pass. `extent` is the
// object's rough size in world units, `screen` the rectangle InView found for the whole mesh.
void SceneRenderer::AddRenderer(const platform::Renderer& renderer, const GpuMesh& mesh,
                                const glm::mat4& viewProjection, const platform::Outline* outline, float extent,
                                const float screen[4]) {
    const glm::mat4& model = renderer.node().localToWorldMatrix();
    // The inverse transpose keeps normals perpendicular to the surface when the scale differs
    // between axes.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    // The node's origin stands for the whole object, so its sub-meshes all get the same depth.
    const glm::vec4 centre = viewProjection * model[3];
    for (std::size_t s = 0; s < mesh.subMeshCount(); ++s) {
        const GpuMesh::Range range = mesh.SubMesh(s);
        if (range.count == 0) continue;
        const platform::Material* material = nullptr;
        // With no materials at all, every sub-mesh is drawn, in the grey of a null material.
        if (!renderer.sharedMaterials.empty()) {
            // A sub-mesh without a material slot is not drawn; an empty slot draws grey.
            if (s >= renderer.sharedMaterials.size()) break;
            material = renderer.sharedMaterials[s].get();
        }
        const platform::Color tint = TintOf(material);
        Item item;
        item.mesh = &mesh;
        // Meshes are numbered as they first turn up in the frame. Sorting by that number instead
        // of by address keeps the order independent of where meshes lie in memory.
        if (mesh.orderFrame != frame) mesh.orderFrame = frame, mesh.order = meshesOrdered++;
        item.meshOrder = mesh.order;
        item.range = range;
        item.state = StateIndex(material, range.flat);
        item.queue = states[item.state].queue;
        item.outline = outline;
        item.depth = centre.w;
        // Classes double in size: below 2 units is class 0, 2 to below 4 is class 1, and an extent
        // of 5 (log2 about 2.3) is class 2.
        item.sizeClass = extent > 1.0f ? static_cast<int>(std::log2(extent)) : 0;
        std::copy(screen, screen + 4, item.screen);
        // A sorted item joins a run only where nothing between overlaps it: the box of
        // its own sub-mesh (a car's windows, not its whole body) says more narrowly where.
        if (states[item.state].sortedBackToFront() &&
            !InView(range.bounds, 0, viewProjection * model, item.screen))
            continue;
        item.darkens = tint.r == 0 && tint.g == 0 && tint.b == 0 && states[item.state].DarkensWhenBlack();
        std::memcpy(item.instance + InstanceLayout::model, glm::value_ptr(model), 16 * sizeof(float));
        std::memcpy(item.instance + InstanceLayout::normalMatrix, glm::value_ptr(normalMatrix), 9 * sizeof(float));
        const float t[4] = {tint.r, tint.g, tint.b, tint.a};
        std::memcpy(item.instance + InstanceLayout::tint, t, sizeof t);
        // Blending decides before the outline: a see-through sub-mesh of an outlined object goes
        // to the sorted list and does not mark the stencil.
        if (states[item.state].sortedBackToFront()) {
            transparent.push_back(item);
        } else if (outline) {
            outlined.push_back(item);
        } else {
            opaque.push_back(item);
        }
    }
}

void SceneRenderer::OrderItems() {
    // Opaque and cut-out queues: queue first; then small things before the wide surfaces
    // under them, equal state together (runs of it become one instanced draw), and near
    // objects first inside a run, so the depth test spares the shading of what they hide.
    auto key = [](const Item& i) {
        // Depth comes last, so it orders objects within a run but never splits one. The mesh,
        // state and range fields ahead of it bring together what MakeRuns can merge.
        return std::make_tuple(i.queue, i.sizeClass, i.state, i.meshOrder, i.range.first, i.depth);
    };
    std::stable_sort(opaque.begin(), opaque.end(), [&](const Item& a, const Item& b) { return key(a) < key(b); });
    // The outline leads the key because a run carries a single outline colour and width.
    std::stable_sort(outlined.begin(), outlined.end(), [](const Item& a, const Item& b) {
        return std::make_tuple(a.outline, a.queue, a.state, a.meshOrder, a.range.first) <
               std::make_tuple(b.outline, b.queue, b.state, b.meshOrder, b.range.first);
    });
    // Transparent queues: by queue; in each, the layers that only darken (shadows on the
    // ground, under every other thing that blends) first, in one pass of their own whose
    // order does not matter; then back to front.
    std::stable_sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) {
        // False sorts after true here: when just one of the two darkens, that one goes first.
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.darkens != b.darkens) return a.darkens;
        return a.depth > b.depth;
    });
}

// Merges blended items into instanced runs without changing the picture. The items must come in
// the order OrderItems gives them, as that is the order the blending has to keep.
std::vector<SceneRenderer::Run> SceneRenderer::MakeSortedRuns(const std::vector<Item>& items) {
    // Which run each item joins: the latest one of its mesh and state, as long as no run
    // after that one overlaps it on screen; else a new run at the end.
    std::vector<Run> runs;
    // Parallel to `runs`: for each run, the indices of its items, in drawing order.
    std::vector<std::vector<std::size_t>> members;
    // With a margin of a few pixels, for vertices snapped to the pixel grid.
    constexpr float margin = 0.01f;
    auto overlap = [](const float a[4], const float b[4]) {
        // Coordinates run from -1 to 1, so a right edge at 0.300 and a left edge at 0.305 count as
        // overlapping.
        return a[0] <= b[2] + margin && b[0] <= a[2] + margin && a[1] <= b[3] + margin && b[1] <= a[3] + margin;
    };
    // Take items A, B, A, where A and B are different meshes. If the last A is clear of B on
    // screen, it joins the first and two runs result; if it overlaps B, it has to stay on top and
    // a third run is made.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        // An index one past the end means that no run has been found yet.
        std::size_t joined = runs.size();
        // The limit bounds the search. Missing an older run costs one more draw call, never a
        // wrong picture.
        for (std::size_t back = 0; back < std::min(runs.size(), sortedRunLookBack); ++back) {
            const std::size_t r = runs.size() - 1 - back;
            const Item& first = items[members[r].front()];
            // Tested before the overlap, since an item may overlap the run it joins: it becomes
            // that run's last instance and is still drawn over the others. The first member can
            // stand for all, as they agree in these fields.
            if (first.mesh == item.mesh && first.range.first == item.range.first && first.state == item.state &&
                first.outline == item.outline && first.queue == item.queue) {
                joined = r;
                break;
            }
            // Drawing the item ahead of a run it overlaps would change the blend, unless
            // both only darken.
            if (std::any_of(members[r].begin(), members[r].end(), [&](std::size_t m) {
                    return !(item.darkens && items[m].darkens) && overlap(items[m].screen, item.screen);
                }))
                break;
        }
        if (joined == runs.size()) {
            // The start and count stay 0 until all items are placed.
            runs.push_back(Run{item.mesh, item.range, item.state, item.outline, 0, 0});
            members.emplace_back();
        }
        members[joined].push_back(i);
    }
    // Each run's instances must lie side by side in the buffer, so they are written only now that
    // membership is settled. The start counts whole instances from the beginning of the shared
    // data, behind those of the opaque and outlined runs.
    for (std::size_t r = 0; r < runs.size(); ++r) {
        runs[r].firstInstance = instanceData.size() / InstanceLayout::floats;
        runs[r].count = static_cast<int>(members[r].size());
        for (std::size_t m : members[r])
            instanceData.insert(instanceData.end(), items[m].instance, items[m].instance + InstanceLayout::floats);
    }
    return runs;
}

// Merges neighbours only, so it relies on OrderItems having put equal items together: M, M, N, M
// would give three runs of 2, 1 and 1.
std::vector<SceneRenderer::Run> SceneRenderer::MakeRuns(const std::vector<Item>& items) {
    std::vector<Run> runs;
    for (const Item& i : items) {
        const std::size_t index = instanceData.size() / InstanceLayout::floats;
        instanceData.insert(instanceData.end(), i.instance, i.instance + InstanceLayout::floats);
        if (!runs.empty()) {
            Run& last = runs.back();
            // The queue needs no test, because it is read from the state.
            if (last.mesh == i.mesh && last.range.first == i.range.first && last.state == i.state &&
                last.outline == i.outline) {
                ++last.count;
                continue;
            }
        }
        runs.push_back(Run{i.mesh, i.range, i.state, i.outline, index, 1});
    }
    return runs;
}

void SceneRenderer::SetLights() {
    int count = 0;
    for (const platform::Light* l : lights) {
        // Lights of other types add nothing to the surfaces drawn here.
        if (l->type != platform::Light::Type::Directional || count == maxLights) continue;
        // The light's forward runs along its rays; the shader is given the direction towards the
        // light, hence the minus.
        uniforms.lightDirs[count] = -glm::normalize(l->node().forward());
        uniforms.lightColors[count] = glm::vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
        ++count;
    }
    // Applies only when the scene has no lights whatsoever. If it has some, but none directional,
    // the count stays 0.
    if (count == 0 && lights.empty()) {
        // A scene without lights still shows its shapes: a sun from above, behind the viewer's left.
        uniforms.lightDirs[0] = glm::normalize(glm::vec3(-0.3f, 1.0f, -0.5f));
        uniforms.lightColors[0] = glm::vec3(1.0f);
        count = 1;
    }
    uniforms.lightCount = count;
}

// Draws runs in the order given, changing GL state only where the material state changes. It sets
// blending and depth writes itself, but relies on the caller for culling, depth test and stencil.
void SceneRenderer::DrawRuns(const std::vector<Run>& runs, RenderStats& stats) {
    const UniversalShader::Program* program = nullptr;
    // No state can have this index, so the first run always sets everything up.
    std::uint32_t current = UINT32_MAX;
    for (const Run& r : runs) {
        const MaterialState& s = states[r.state];
        if (r.state != current) {
            current = r.state;
            UniversalShader::Program* p = universal.Get(s.variant);
            // Without a usable program, all runs of this state are skipped by the test further
            // down, and the next state tries its own.
            if (!p) {
                program = nullptr;
                continue;
            }
            if (p != program) {
                program = p;
                p->program->Use();
                // Uniform values stay with a program when another is used, so once a frame is
                // enough, even across several calls. This holds only while `uniforms` stays
                // unchanged after SetFrameUniforms.
                if (p->frameSet != frame) {
                    p->frameSet = frame;
                    glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(uniforms.viewProjection));
                    glUniform3fv(p->cameraPos, 1, glm::value_ptr(uniforms.cameraPosition));
                    glUniform1f(p->ambient, ambient);
                    glUniform1i(p->lightCount, uniforms.lightCount);
                    if (uniforms.lightCount) {
                        glUniform3fv(p->lightDir, uniforms.lightCount, glm::value_ptr(uniforms.lightDirs[0]));
                        glUniform3fv(p->lightColor, uniforms.lightCount, glm::value_ptr(uniforms.lightColors[0]));
                    }
                    glUniform3fv(p->fogColor, 1, glm::value_ptr(uniforms.fogColor));
                    glUniform2f(p->fogRange, uniforms.fogStart, uniforms.fogEnd);
                }
            }
            glUniform1f(p->cutoff, s.cutoff);
            glUniform3fv(p->specColor, 1, glm::value_ptr(s.specColor));
            glUniform1f(p->shininess, s.shininess);
            glUniform1f(p->roughness, s.roughness);
            glUniform1f(p->reflectivity, s.reflectivity);
            glActiveTexture(GL_TEXTURE0 + UniversalShader::mainTexUnit);
            // A state without a texture binds the white one; otherwise the unit would still hold
            // the previous state's texture.
            glBindTexture(GL_TEXTURE_2D, s.mainTexture ? s.mainTexture : textures.white());
            // The bump map and, below, the cube map are bound only for variants that use them.
            if (s.variant.bumpMap) {
                glActiveTexture(GL_TEXTURE0 + UniversalShader::bumpMapUnit);
                glBindTexture(GL_TEXTURE_2D, s.bumpMap);
            }
            if (s.variant.reflection != ShaderVariant::Reflection::None) {
                glActiveTexture(GL_TEXTURE0 + UniversalShader::cubeUnit);
                glBindTexture(GL_TEXTURE_CUBE_MAP, s.cube);
            }
            if (s.blends()) {
                glEnable(GL_BLEND);
                // Alpha goes on building toward opaque, whatever the colour factors.
                glBlendFuncSeparate(s.srcBlend, s.dstBlend, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glDisable(GL_BLEND);
            }
            // The last run's setting stays in force after the loop, which is why Draw switches
            // depth writes back on.
            glDepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
            usedVariants.insert(s.variant.key());
        }
        if (!program) continue;
        DrawRun(r, stats);
        // Counted here and not in DrawRun, because the outline band draws the same objects a
        // second time.
        stats.objects += r.count;
    }
}

// Renders one frame. `widening` is applied after the camera's projection; `width` and `height` are
// the target's size in pixels, needed for the outline width. The steps depend on each other:
// culling needs the frame's uniforms and look, and all runs must be uploaded before the first
// draw.
void SceneRenderer::Draw(const platform::Scene& scene, const platform::Camera& camera, int width, int height,
                         RenderStats& stats, const glm::mat4& widening) {
    BeginFrame();
    const Gathered gathered = Gather(scene);
    SetFrameUniforms(camera, widening, gathered.settings);
    const glm::mat4 viewProjection = uniforms.viewProjection;
    Cull(viewProjection, gathered.anyOutline);
    Batch();

    ClearTarget(camera);
    // Opaque surfaces fill the depth buffer first, so that everything after them is hidden where
    // it lies behind.
    DrawRuns(opaqueRuns, stats);
    DrawOutlined(viewProjection, width, height, stats);
    DrawTrails(camera, viewProjection, stats);
    DrawRuns(transparentRuns, stats);
    // The last blended run may have left blending on and depth writes off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    particleRenderer.Draw(emitters, viewProjection, camera.drawWorldToCameraMatrix(), uniforms.cameraPosition,
                          uniforms.lightDirs[0], stats);
    stats.shaderVariants = static_cast<int>(usedVariants.size());
}

// Empties the per-frame tables. Material states go too, so a material edited since the last frame
// is read afresh.
void SceneRenderer::BeginFrame() {
    // The new number makes the order stamp on every mesh and the uniform stamp on every program
    // out of date at once.
    ++frame;
    opaque.clear();
    outlined.clear();
    transparent.clear();
    states.clear();
    stateIndex.clear();
    for (auto& known : materialStates) known.clear();
    meshesOrdered = 0;
    usedVariants.clear();
}

// Sorts the registry's live entries into the lists the passes use and returns the settings found.
// The lists are emptied before the registry is looked up, so a scene without one draws no
// leftovers from an earlier scene.
SceneRenderer::Gathered SceneRenderer::Gather(const platform::Scene& scene) {
    // The scene keeps what is switched on in its registry: no walk over every component.
    renderers.clear();
    trails.clear();
    lights.clear();
    emitters.clear();
    Gathered gathered;
    const auto* registry = scene.FindSystem<platform::RenderRegistry>();
    if (!registry) return gathered;
    for (const platform::Renderer* r : registry->renderers()) {
        if (!r || r->isDestroyed() || r->node().isDestroyed()) continue;
        switch (KindOf(*r)) {
            case Kind::Mesh:
            case Kind::Skinned: renderers.push_back(r); break;
            case Kind::Trail: trails.push_back(static_cast<const platform::TrailEmitter*>(r)); break;
            case Kind::Particles: emitters.push_back(static_cast<const platform::ParticleEmitter*>(r)); break;
            case Kind::Other: break;
        }
    }
    for (const platform::Light* l : registry->lights())
        if (!l->isDestroyed() && !l->node().isDestroyed()) lights.push_back(l);
    // Only whether there is any matters: without one, Cull can skip the walk up the parents for
    // each renderer.
    for (const platform::Outline* o : registry->outlines())
        if (!o->isDestroyed() && !o->node().isDestroyed()) gathered.anyOutline = true;
    // The first live settings win; others are ignored.
    for (const platform::RenderSettings* r : registry->settings())
        if (!r->isDestroyed() && !r->node().isDestroyed()) {
            gathered.settings = r;
            break;
        }
    return gathered;
}

void SceneRenderer::SetFrameUniforms(const platform::Camera& camera, const glm::mat4& widening,
                                     const platform::RenderSettings* settings) {
    // Has to be set before Cull, because StateIndex builds `look` into each material state.
    look.fog = settings && settings->fog;
    look.skyCube = textures.GetCube(settings ? settings->skybox.get() : nullptr);
    // Multiplied from the left, the widening acts on clip space, after the projection. Culling
    // uses the same matrix, so what it brings into view is not dropped.
    uniforms.viewProjection = widening * camera.drawViewProjectionMatrix();
    uniforms.cameraPosition = camera.drawPosition();
    // Without settings the fog fields keep their earlier values, while `look.fog` is already
    // false.
    if (settings) {
        uniforms.fogColor = {settings->fogColor.r, settings->fogColor.g, settings->fogColor.b};
        uniforms.fogStart = settings->fogStartDistance;
        uniforms.fogEnd = settings->fogEndDistance;
    }
    SetLights();
}

// Tests each renderer's bounds and hands the visible ones to AddRenderer. The test comes before
// the mesh lookup, so a mesh is uploaded only once it first comes into view.
void SceneRenderer::Cull(const glm::mat4& viewProjection, bool anyOutline) {
    for (const platform::Renderer* r : renderers) {
        const GpuMesh* mesh = nullptr;
        const platform::Mesh* source = nullptr;
        const glm::mat4& model = r->node().localToWorldMatrix();
        float screen[4];
        if (KindOf(*r) == Kind::Mesh) {
            const auto* mr = static_cast<const platform::MeshRenderer*>(r);
            if (mr->mesh && InView(mr->mesh->bounds(), 0, viewProjection * model, screen)) {
                source = mr->mesh.get();
                mesh = MeshFor(*source);
            }
        } else {
            const auto* sr = static_cast<const platform::SkinnedMeshRenderer*>(r);
            // Dents move vertices a little beyond the rest shape's box.
            if (sr->sharedMesh && InView(sr->sharedMesh->bounds(), 0.5f, viewProjection * model, screen)) {
                source = sr->sharedMesh.get();
                mesh = SkinnedMeshFor(*sr);
            }
        }
        // Past this point InView has succeeded, so `screen` is filled.
        if (!mesh) continue;
        const glm::vec3 size = source->bounds().size();
        // The lengths of the matrix's first three columns are the scales along the axes. Largest
        // side times largest scale may overstate the size: sides 4, 1, 2 with scales 1, 3, 1 give
        // 12, though the longest side is really 4. That is enough for a coarse size class.
        const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                      glm::length(glm::vec3(model[2]))});
        AddRenderer(*r, *mesh, viewProjection, anyOutline ? FindOutline(r->node()) : nullptr,
                    std::max({size.x, size.y, size.z}) * scale, screen);
    }
}

// Sorting has to come first, since both ways of making runs depend on the order. All three lists
// append to the same data, so the upload waits until the last is done.
void SceneRenderer::Batch() {
    OrderItems();
    instanceData.clear();
    opaqueRuns = MakeRuns(opaque);
    outlinedRuns = MakeRuns(outlined);
    transparentRuns = MakeSortedRuns(transparent);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    StreamToBoundArrayBuffer(instanceData.data(), instanceData.size() * sizeof(float), instanceCapacity);
}

void SceneRenderer::ClearTarget(const platform::Camera& camera) {
    const platform::Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClearStencil(0);
    // glClear obeys the write masks: with depth or stencil writes off, the old contents would
    // remain.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    // Triangles are clockwise seen from the front, and view space is left-handed
    // like GL's window space, so fronts stay clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
}

// Draws the outlined bodies, then a coloured band around them. It counts on ClearTarget having set
// the stencil to 0 and puts back the state it changes.
void SceneRenderer::DrawOutlined(const glm::mat4& viewProjection, int width, int height, RenderStats& stats) {
    if (outlinedRuns.empty()) return;
    // Outlined bodies mark the stencil; their band is drawn only outside the marks.
    glEnable(GL_STENCIL_TEST);
    // A pixel is marked 1 only where the body passes the depth test, so hidden parts leave no
    // mark.
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    DrawRuns(outlinedRuns, stats);
    if (outlineProgram.valid()) {
        // The marks are shared by all outlined bodies, so no band shows on top of another outlined
        // body either.
        glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        // The band is still tested against depth, but leaves none behind to hide what is drawn
        // later.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        outlineProgram.Use();
        glUniformMatrix4fv(outlineProgram.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProjection));
        // The shader needs the size to turn pixels into clip units: 3 pixels in a view 1200 wide
        // are 3 * 2 / 1200 = 0.005. Multiplying by w there cancels the later perspective divide.
        glUniform2f(outlineProgram.Uniform("uViewport"), static_cast<float>(width), static_cast<float>(height));
        const GLint uColor = outlineProgram.Uniform("uOutlineColor");
        const GLint uWidth = outlineProgram.Uniform("uOutlineWidth");
        // The same runs and instance data serve again. `outline` is never null here, as
        // AddRenderer puts only items with one into this list.
        for (const Run& r : outlinedRuns) {
            const platform::Color c = r.outline->color;
            glUniform4f(uColor, c.r, c.g, c.b, c.a);
            glUniform1f(uWidth, r.outline->width);
            if (c.a < 1.0f) {
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glDisable(GL_BLEND);
            }
            // Goes to DrawRun directly, because DrawRuns would switch to the material's program.
            DrawRun(r, stats);
        }
    }
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void SceneRenderer::DrawRun(const Run& r, RenderStats& stats) {
    // OpenGL ES 3.0 has no draw call with a base instance, so the run's start is given when the
    // instance attributes are bound.
    r.mesh->Bind(instanceBuffer, r.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(r.range.count), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(r.range.first * sizeof(std::uint32_t)), r.count);
    ++stats.drawCalls;
    // 36 indices drawn 40 times count as 12 * 40 = 480 triangles.
    stats.triangles += static_cast<int>(r.range.count / 3) * r.count;
}

// Builds the ribbons of all trails as plain triangles in world space and draws them with a single
// call.
void SceneRenderer::DrawTrails(const platform::Camera& camera, const glm::mat4& viewProjection, RenderStats& stats) {
    std::vector<float> v;
    const glm::vec3 viewDir = camera.node().forward();
    for (const platform::TrailEmitter* trail : trails) {
        // A copy, so that the live end can be added without touching the trail itself.
        std::vector<platform::TrailEmitter::Point> points = trail->points();
        // While emitting, the ribbon is carried on to where the node is now. If the last point is
        // already there, another would only add a segment of no length.
        if (trail->emitting && (points.empty() || points.back().position != trail->node().position()))
            points.push_back({trail->node().position(), platform::Time::time()});
        if (points.size() < 2) continue;
        const platform::Color tint = TintOf(trail->sharedMaterial());
        const bool hasMaterial = trail->sharedMaterial() != nullptr;
        std::vector<glm::vec3> left(points.size()), right(points.size());
        std::vector<platform::Color> colors(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The direction at a point runs from its neighbour before to its neighbour after; at
            // the ends the point itself stands in for the missing one.
            const glm::vec3 ahead = points[std::min(i + 1, points.size() - 1)].position;
            const glm::vec3 behind = points[i == 0 ? 0 : i - 1].position;
            glm::vec3 dir = ahead - behind;
            // Coinciding points give no direction, and normalizing a zero vector below would give
            // NaN, so any fixed direction serves.
            if (glm::length(dir) < 1e-6f) dir = glm::vec3(0, 0, 1);
            // Lie flat on the ground (skid marks); a vertical stretch faces the camera instead.
            glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), dir);
            // The cross product with "up" shrinks as the direction nears the vertical; below a
            // thousandth of its length it is too small to trust.
            if (glm::length(side) < 1e-3f * glm::length(dir)) side = glm::cross(viewDir, dir);
            side = glm::normalize(side) * (trail->WidthAt(points[i]) * 0.5f);
            left[i] = points[i].position - side;
            right[i] = points[i].position + side;
            platform::Color c = trail->ColorAt(points[i]);
            // TintOf gives grey for a missing material, which must not darken the trail's own
            // colours.
            if (hasMaterial) c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
            colors[i] = c;
        }
        auto put = [&](const glm::vec3& p, const platform::Color& c) {
            v.insert(v.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
        };
        // Two triangles per segment, so 5 points give 4 segments and 24 vertices. Neighbouring
        // segments share their corner positions, which leaves no gaps.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            put(left[i], colors[i]);
            put(right[i], colors[i]);
            put(right[i + 1], colors[i + 1]);
            put(left[i], colors[i]);
            put(right[i + 1], colors[i + 1]);
            put(left[i + 1], colors[i + 1]);
        }
    }
    if (v.empty() || !ribbonProgram.valid()) return;
    ribbonProgram.Use();
    glUniformMatrix4fv(ribbonProgram.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(ribbonVao);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonBuffer);
    StreamToBoundArrayBuffer(v.data(), v.size() * sizeof(float), ribbonCapacity);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Ribbons are hidden by the surfaces in front of them, but do not hide each other or the
    // blended things drawn later.
    glDepthMask(GL_FALSE);
    // The ribbon has no front: its winding depends on the side it is seen from.
    glDisable(GL_CULL_FACE);
    // Ribbons on the road would fight it for depth: pull them slightly forward.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    const auto count = static_cast<GLsizei>(v.size() / 7);
    glDrawArrays(GL_TRIANGLES, 0, count);
    ++stats.drawCalls;
    stats.triangles += count / 3;
    // Culling matters most here: the blended runs that follow do not set it themselves.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

// Drops GPU copies whose mesh or renderer is gone. It must not run between Cull and the end of the
// drawing, because runs point straight at these copies.
void SceneRenderer::Sweep() {
    for (auto it = meshes.begin(); it != meshes.end();) it = it->second.mesh ? std::next(it) : meshes.erase(it);
    for (auto it = skinned.begin(); it != skinned.end();) it = it->second.renderer ? std::next(it) : skinned.erase(it);
}

}  // namespace frontend
