/*
 * Builds a minimal crashable body: a one-triangle mesh with dent shapes, and a car skin fitted
 * with the parts that a crash handles.
 */
#include "support/CrashFixture.h"

#include <string>
#include <vector>

#include "game/vehicles/CarSkin.h"
#include "platform/core/Node.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Outline.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace testing_support {

CrashBody::CrashBody() : mesh(std::make_shared<platform::Mesh>()) {
    mesh->vertices = {{-1, 0, -2}, {1, 0, -2}, {0, 1, 2}};
    mesh->triangles = {0, 1, 2};
    // Each shape holds one offset per vertex, three in all, and lowers the whole triangle by 0.1.
    for (int i = 0; i < 8; ++i)
        mesh->AddBlendShape("dent" + std::to_string(i), std::vector<glm::vec3>(3, glm::vec3(0, -0.1f, 0)));
}

// The car must already have a current skin. Call it once per car, since a second call would add
// another renderer, shadow and set of doors.
void CrashBody::Dress(CarWithAI& car) {
    CarSkin& skin = *car.currentCarSkin;
    platform::Node& body = skin.node();
    auto& renderer = body.AddComponent<platform::SkinnedMeshRenderer>();
    renderer.sharedMesh.Reset(mesh.get());
    skin.skinnedMeshRenderer.Reset(&renderer);
    skin.shadowPlane.Reset(&body.AddChild("Shadow"));
    if (!skin.Outline) skin.Outline.Reset(&body.AddComponent<platform::Outline>());

    const glm::vec3 corners[4] = {{1, 0.4f, 1.5f}, {-1, 0.4f, 1.5f}, {1, 0.4f, -1.5f}, {-1, 0.4f, -1.5f}};
    // Wheels the body already has become detachable; missing ones are made.
    auto detachable = [&](platform::Node* existing, const std::string& name, glm::vec3 at) {
        platform::Node& n = existing ? *existing : body.AddChild(name);
        if (!existing) n.setLocalPosition(at);
        auto& box = n.AddComponent<platform::BoxCollider>();
        box.size = {0.5f, 0.5f, 0.5f};
        // A disabled collider and a kinematic body keep the part in place until something switches
        // them over.
        box.setEnabled(false);
        n.AddComponent<platform::Rigidbody>().isKinematic = true;
        return platform::Ref<platform::Node>(&n);
    };
    skin.wheels.resize(4);
    skin.doors.resize(4);
    for (std::size_t i = 0; i < 4; ++i) {
        skin.wheels[i] = detachable(skin.wheels[i].get(), "Wheel" + std::to_string(i), corners[i]);
        // Doors reuse the wheel corners, raised and drawn in: (1, 0.4, 1.5) becomes (1, 0.8,
        // 0.75).
        skin.doors[i] = detachable(nullptr, "Door" + std::to_string(i), corners[i] * glm::vec3(1, 2, 0.5f));
    }
}

}  // namespace testing_support
