#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

class btRigidBody;

namespace platform {

class Collider;

/// How AddForce treats its vector.
enum class ForceMode {
    Force,           ///< newtons, over the next step; mass applies
    Acceleration,    ///< units/s², over the next step; mass ignored
    Impulse,         ///< newton-seconds, at once; mass applies
    VelocityChange,  ///< units/s, at once; mass ignored
};

/// Axes a dynamic body may not move or turn along (bit flags).
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

/// Makes the first collider of its node a moving body. A kinematic body follows its
/// node every physics step; a dynamic one is moved by the simulation and moves its
/// node (moving the node of a dynamic body by hand teleports it). Field changes take
/// effect at the next step, or at once for the velocity operations below.
class Rigidbody : public Component {
public:
    bool isKinematic = false;
    /// Kilograms; values below 1e-7 count as 1e-7.
    float mass = 1;
    bool useGravity = true;
    /// Linear and angular damping, each a fraction of speed lost per second, 0 to 1.
    float drag = 0;
    float angularDrag = 0.05f;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    /// Units per second. Kinematic bodies report the value last set.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& value);
    /// Radians per second about each world axis.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& value);
    /// Kinematic bodies ignore forces. A sleeping body wakes up.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// True when the simulation has put the dynamic body to rest.
    bool IsSleeping() const;
    void WakeUp();

    /// The collider this body drives, or null.
    Collider* collider() const { return driven; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    /// The dynamic Bullet body, brought up to date with the fields, or null.
    btRigidBody* DynamicBody() const;

    Collider* driven = nullptr;
    glm::vec3 storedVelocity{0};
    glm::vec3 storedAngularVelocity{0};
};

}  // namespace platform
