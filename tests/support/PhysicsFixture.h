#pragma once

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/SceneFixture.h"

namespace testing_support {

/// Records every trigger contact its node receives, by the other node's name.
struct ContactLog : platform::Component {
    std::vector<std::string> others;
    void OnTriggerEnter(platform::Collider& other) override { others.push_back(other.node().name); }
};

/// A scene with helpers that build box bodies.
class PhysicsFixture : public SceneFixture {
protected:
    enum class Body { Static, Kinematic, Dynamic };

    struct BoxDesc {
        glm::vec3 position{0};
        glm::vec3 size{1};
        Body body = Body::Static;
        bool trigger = false;
        int layer = 0;
    };

    platform::BoxCollider& Box(const char* name, const BoxDesc& desc) {
        platform::Node& n = CreateNode(name);
        n.setPosition(desc.position);
        n.layer = desc.layer;
        auto& box = n.AddComponent<platform::BoxCollider>();
        box.size = desc.size;
        box.isTrigger = desc.trigger;
        if (desc.body != Body::Static) n.AddComponent<platform::Rigidbody>().isKinematic = desc.body == Body::Kinematic;
        return box;
    }

    /// A static ground slab whose top is at y = 0.
    platform::BoxCollider& Ground() { return Box("ground", {.position = {0, -0.5f, 0}, .size = {100, 1, 100}}); }

    platform::PhysicsWorld& World() { return scene->GetSystem<platform::PhysicsWorld>(); }
};

}  // namespace testing_support
