#include "platform/render/ProceduralModel.h"

#include <map>
#include <sstream>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Node.h"
#include "platform/core/Statics.h"
#include "platform/math/Rotation.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace platform {

namespace {

std::map<std::string, std::weak_ptr<Mesh>> meshCache;
std::shared_ptr<Material> plainMaterial;
StaticReset reset([] {
    meshCache.clear();
    plainMaterial.reset();
});

std::string Key(const std::vector<ModelPart>& parts) {
    std::ostringstream key;
    key.precision(9);
    auto v = [&](const glm::vec3& x) { key << x.x << ',' << x.y << ',' << x.z << ';'; };
    for (const ModelPart& p : parts) {
        key << static_cast<int>(p.shape) << ':' << p.segments << ':';
        v(p.centre);
        v(p.size);
        v(p.rotation);
        key << p.color.r << ',' << p.color.g << ',' << p.color.b << ',' << p.color.a << ';';
        for (const glm::vec3& q : p.points) v(q);
        key << '|';
    }
    return key.str();
}

}  // namespace

std::shared_ptr<Mesh> ProceduralModel::MeshFor(const std::vector<ModelPart>& parts) {
    const std::string key = Key(parts);
    if (auto found = meshCache[key].lock()) return found;
    MeshBuilder builder;
    for (const ModelPart& p : parts) {
        builder.color = p.color;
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

void ProceduralModel::Awake() {
    built = MeshFor(parts);
    auto* renderer = node().GetComponent<MeshRenderer>();
    if (!renderer) {
        renderer = &node().AddComponent<MeshRenderer>();
        renderer->madeAtRunTime = true;
    }
    renderer->mesh.Reset(built.get());
    if (!renderer->sharedMaterial()) {
        if (!plainMaterial) {
            plainMaterial = std::make_shared<Material>("CustomMobile/Universal");
            plainMaterial->remadeOnLoad = true;
        }
        renderer->setSharedMaterial(plainMaterial.get());
    }
}

}  // namespace platform
