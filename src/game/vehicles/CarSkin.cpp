/*
 * Shows a car's outline and plays its crash damage. Crash turns the direction to the other node
 * into one of eight sectors, and each sector picks the blend shapes to dent and the wheels and
 * doors to throw. DeformMesh eases a dent in with a tween, while ThrowPart moves a part from the
 * car to the level node and launches it. A part's parent is the only record that it was thrown, so
 * a repeated crash does not launch it again.
 */
#include "game/vehicles/CarSkin.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "game/levels/LevelContent.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/math/VectorMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"

// Width and colour are set before enabling, so the outline does not appear with its earlier look.
void CarSkin::SetOutline(const platform::Color& color) {
    if (!Outline) return;
    Outline->width = 6;
    Outline->color = color;
    Outline->setEnabled(true);
}

void CarSkin::HideOutline() {
    if (Outline) Outline->setEnabled(false);
}

// Crash damage -------------------------------------------------------------------------

float CarSkin::GetYawToTarget(const platform::Node& self, const glm::vec3& target) {
    // Height is dropped, so a car on a slope is judged by its direction on the ground plane alone.
    const glm::vec3 flat = platform::Flat(target - self.position());
    // Targets almost on the same spot have no usable direction; 0 puts them in the front sector.
    if (platform::SqrMagnitude(flat) < 1e-6f) return 0;
    const float angle = platform::SignedAngle(self.forward(), flat, glm::vec3(0, 1, 0));
    // The 22.5 shift centres the sectors on their directions, and the 360 keeps the value positive
    // before fmod. A target straight ahead gives 22.5, one at -20 gives 2.5 (both front), and one
    // at -30 gives 352.5 (front left).
    return std::fmod(angle + 22.5f + 360.0f, 360.0f);
}

// Damages this car only; `other` serves just for its position. The shadow, selector and outline go
// off even when the angle below is rejected.
void CarSkin::Crash(platform::Node& other) {
    if (shadowPlane) shadowPlane->SetActive(false);
    if (SelectorParent) SelectorParent->SetActive(false);
    HideOutline();

    const float yaw = GetYawToTarget(node(), other.position());
    // Sectors of 45 degrees from the front, clockwise; anything else (NaN, 360 or
    // more) dents nothing.
    if (!(yaw >= 0 && yaw < 360)) return;
    // A target at the right gives 90 + 22.5 = 112.5, which passes 45 and 90 but not 135, so the
    // sector is 2. A value right on a border, such as 45, belongs to the next sector.
    int sector = 0;
    while (sector < 7 && yaw >= 45.0f * static_cast<float>(sector + 1)) ++sector;
    // Dent shapes start at the front left but sectors at the front, so sector n has shape n + 1
    // and sector 7 wraps to shape 0. Front and rear hits also dent both neighbouring corners.
    switch (sector) {
        case 0:  // front
            DeformMesh(0);
            DeformMesh(1);
            DeformMesh(2);
            ThrowWheel(frontRight);
            ThrowWheel(frontLeft);
            break;
        case 1:  // front right
            DeformMesh(2);
            ThrowWheel(frontRight);
            ThrowDoor(frontRight);
            break;
        case 2:  // right
            DeformMesh(3);
            ThrowDoor(frontRight);
            ThrowDoor(backRight);
            break;
        case 3:  // rear right
            DeformMesh(4);
            ThrowWheel(backRight);
            break;
        case 4:  // rear
            DeformMesh(4);
            DeformMesh(5);
            DeformMesh(6);
            ThrowWheel(backLeft);
            ThrowWheel(backRight);
            ThrowDoor(backLeft);
            ThrowDoor(backRight);
            break;
        case 5:  // rear left
            DeformMesh(6);
            ThrowWheel(backLeft);
            ThrowDoor(backLeft);
            break;
        case 6:  // left
            DeformMesh(7);
            ThrowDoor(frontLeft);
            ThrowDoor(backLeft);
            break;
        default:  // front left
            DeformMesh(0);
            ThrowWheel(frontLeft);
            ThrowDoor(frontLeft);
            break;
    }
}

// The tween starts from the current weight, so a shape already dented does not spring back first.
// The lambdas hold their own reference instead of `this` and test it on each call, since the
// renderer may be gone before the tween ends.
void CarSkin::DeformMesh(int index) {
    if (!skinnedMeshRenderer) return;
    platform::Ref<platform::SkinnedMeshRenderer> mesh = skinnedMeshRenderer;
    platform::Tweens::To<float>(
        [mesh, index] { return mesh ? mesh->GetBlendShapeWeight(index) : 0.0f; },
        [mesh, index](float weight) {
            if (mesh) mesh->SetBlendShapeWeight(index, weight);
        },
        platform::SkinnedMeshRenderer::maxWeight, 0.05f)
        .SetTarget(*mesh);
}

void CarSkin::ThrowWheel(int index) { ThrowPart(wheels, index, 20, 49); }

void CarSkin::ThrowDoor(int index) { ThrowPart(doors, index, 0, 29); }

void CarSkin::ThrowPart(const std::vector<platform::Ref<platform::Node>>& parts, int index, int spinMin,
                        int spinMax) {
    // Each early return from here to the parent test comes before the random draws, so a skipped
    // part uses up no random numbers.
    if (index < 0 || static_cast<std::size_t>(index) >= parts.size()) return;
    platform::Node* part = parts[static_cast<std::size_t>(index)].get();
    if (!part) return;
    LevelContent* level = LevelContent::Instance();
    if (!level) {
        platform::Log::Error(node().name + ": no level content to throw car parts into", this);
        return;
    }
    platform::Node& levelNode = level->node();
    if (part->parent() == &levelNode) return;  // thrown by an earlier crash

    // The new parent frees the part from the car's movement and is what the test above finds at
    // the next crash.
    part->SetParent(&levelNode, true);
    if (auto* collider = part->GetComponent<platform::Collider>()) collider->setEnabled(true);
    auto* body = part->GetComponent<platform::Rigidbody>();
    // This has to come before the kick, as a kinematic body does not respond to forces.
    if (body) body->isKinematic = false;

    const glm::vec3 away = part->position() - node().position();
    // A part at the car's origin has no outward direction, and normalizing a zero vector would
    // give NaN; it gets the random kick alone.
    const glm::vec3 u = platform::Magnitude(away) <= 1e-5f ? glm::vec3(0) : glm::normalize(away);
    // Draw order is part of the game's randomness: x, y, z of the kick, then of the spin.
    const float r1 = static_cast<float>(platform::Random::Range(0, 3));
    const float r2 = static_cast<float>(platform::Random::Range(0, 3));
    const float r3 = static_cast<float>(platform::Random::Range(0, 3));
    // The integer range leaves out its upper end, so the + 1 lets `spinMax` itself be drawn.
    const float s1 = static_cast<float>(platform::Random::Range(spinMin, spinMax + 1));
    const float s2 = static_cast<float>(platform::Random::Range(spinMin, spinMax + 1));
    const float s3 = static_cast<float>(platform::Random::Range(spinMin, spinMax + 1));
    // Tested only after the draws, so a part without a body advances the random sequence just as
    // one with a body does.
    if (!body) return;
    // A door straight to the right with draws 1, 2, 0 leaves at (5 + 1, 2, 0), whatever its mass.
    body->AddForce(5.0f * u + glm::vec3(r1, r2, r3), platform::ForceMode::VelocityChange);
    body->setAngularVelocity({s1, s2, s3});
}
