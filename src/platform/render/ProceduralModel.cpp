/*
 * Turns a list of coloured parts into one mesh and shows it on the node. Awake calls Prepare,
 * which asks MeshFor for a mesh; MeshFor looks in a cache keyed by the parts' values and runs a
 * MeshBuilder only when no living mesh matches. A copied component takes over the original's mesh
 * and skips even that lookup.
 */
#include "platform/render/ProceduralModel.h"

#include <map>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Node.h"
#include "platform/core/Statics.h"
#include "platform/math/Rotation.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

namespace {

// Weak entries let a mesh go with its last owner; an expired entry is simply built again and
// replaced.
std::map<std::string, std::weak_ptr<Mesh>> meshCache;
std::shared_ptr<Material> plainMaterial;
StaticReset reset([] {
    meshCache.clear();
    plainMaterial.reset();
});

// The parts' values as raw bytes: models with equal parts share a key, and making
// it costs a copy rather than formatting every number as text.
std::string Key(const std::vector<ModelPart>& parts) {
    std::string key;
    auto put = [&key](const auto& value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
    auto vec = [&put](const glm::vec3& v) {
        put(v.x);
        put(v.y);
        put(v.z);
    };
    for (const ModelPart& p : parts) {
        put(static_cast<int>(p.shape));
        put(p.segments);
        vec(p.centre);
        vec(p.size);
        vec(p.rotation);
        put(p.color.r);
        put(p.color.g);
        put(p.color.b);
        put(p.color.a);
        // The count goes in front of the points so that the bytes of one part cannot be read as
        // those of the next.
        put(p.points.size());
        for (const glm::vec3& q : p.points) vec(q);
    }
    return key;
}

}  // namespace

std::shared_ptr<Mesh> ProceduralModel::MeshFor(const std::vector<ModelPart>& parts) {
    const std::string key = Key(parts);
    if (auto found = meshCache[key].lock()) return found;
    MeshBuilder builder;
    for (const ModelPart& p : parts) {
        builder.color = p.color;
        // The part is turned about its own origin first and then moved, so `centre` is not
        // affected by `rotation`.
        builder.transform = glm::translate(glm::mat4(1), p.centre) * glm::mat4_cast(QuaternionFromEuler(p.rotation));
        switch (p.shape) {
            case ModelShape::Box: builder.Box({0, 0, 0}, p.size); break;
            case ModelShape::Cylinder: builder.Cylinder({0, 0, 0}, p.size.y * 0.5f, p.size.x, p.segments); break;
            case ModelShape::Disc: builder.Disc({0, 0, 0}, p.size.x * 0.5f, p.segments); break;
            case ModelShape::Ribbon: builder.Ribbon(p.points, p.size.x * 0.5f, p.size.x * 0.5f, 0); break;
        }
    }
    std::shared_ptr<Mesh> mesh = builder.Build("Model");
    mesh->remadeOnLoad = true;
    meshCache[key] = mesh;
    return mesh;
}

// Once a mesh is held, later changes to `parts` have no effect on it.
void ProceduralModel::Prepare() {
    if (!built) built = MeshFor(parts);
}

void ProceduralModel::CopiedFrom(const Component& original) {
    if (const auto* from = dynamic_cast<const ProceduralModel*>(&original)) built = from->built;
}

void ProceduralModel::Awake() {
    Prepare();
    auto* renderer = node().GetComponent<MeshRenderer>();
    if (!renderer) {
        renderer = &node().AddComponent<MeshRenderer>();
        renderer->madeAtRunTime = true;
    }
    renderer->mesh.Reset(built.get());
    if (!renderer->sharedMaterial()) {
        if (!plainMaterial) {
            // One material serves each model whose renderer has none; Renderer::material gives a
            // renderer its own copy to recolour.
            plainMaterial = std::make_shared<Material>("CustomMobile/Universal");
            plainMaterial->remadeOnLoad = true;
        }
        renderer->setSharedMaterial(plainMaterial.get());
    }
}

}  // namespace platform
