#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/RandomStream.h"
#include "platform/math/Color.h"
#include "platform/render/Renderer.h"

namespace platform {

/// Short-lived points sent off in bursts (debris, sparks, smoke), drawn by the frontend
/// in few calls. Particles live in world space, apart from the node, have no colliders
/// and draw from a random source of their own, so an effect never moves the game.
/// Each flies with its own velocity under `gravity` and `drag`, bounces on a floor
/// `floorOffset` below where it was sent from, and changes size and colour from start
/// to end over its lifetime. Room for `maxParticles` is set aside when the emitter
/// wakes: bursts and frames after that allocate nothing, and a burst beyond the room
/// sends fewer.
class ParticleEmitter : public Renderer {
public:
    enum class Shape {
        /// A soft round sprite facing the camera (smoke, dust).
        Billboard,
        /// A sprite stretched along its velocity (sparks).
        Streak,
        /// A small spinning box, lit (debris).
        Cube,
    };
    enum class Blend { Alpha, Additive };

    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        /// Seconds lived and to live.
        float age;
        float lifetime;
        /// Multiplies the size over life (each particle a little different).
        float sizeScale;
        /// World height it bounces on.
        float floor;
        /// Spin of a box: unit axis, angle in degrees and degrees per second.
        glm::vec3 axis;
        float angle;
        float spin;
    };

    Shape shape = Shape::Billboard;
    Blend blend = Blend::Alpha;
    int maxParticles = 128;
    /// Seconds, drawn per particle between the two.
    float lifetimeMin = 0.5f;
    float lifetimeMax = 1.0f;
    /// World units per second at a burst's speed scale of 1.
    float speedMin = 2.0f;
    float speedMax = 6.0f;
    /// How much the burst leans up: 0 spreads it over the upper half-sphere, 1 sends it mostly up.
    float upward = 0.5f;
    /// World units per second squared (negative y falls; positive rises, as smoke).
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    /// Share of its speed a particle loses per second.
    float drag = 0.0f;
    /// Below the burst's point, world units; and the share of the speed kept at a bounce.
    float floorOffset = 0.0f;
    float bounciness = 0.3f;
    /// World units across, at birth and at death; each particle's is scaled by a draw
    /// between 1 − sizeJitter and 1 + sizeJitter.
    float startSize = 0.3f;
    float endSize = 0.1f;
    float sizeJitter = 0.3f;
    Color startColor = Color::white();
    Color endColor = Color(1, 1, 1, 0);
    /// Degrees per second, drawn up to this (boxes only).
    float spinMax = 720.0f;
    /// A streak's length per unit of speed, world seconds.
    float stretch = 0.05f;
    /// Advance with real time instead of game time.
    bool useUnscaledTime = false;
    std::uint64_t randomSeed = 1;

    /// Sends up to `count` particles from `position`, their speeds scaled by `speedScale`.
    /// Returns how many were sent (fewer when the room is full).
    int Emit(int count, const glm::vec3& position, float speedScale = 1.0f);
    /// The living particles.
    const std::vector<Particle>& particles() const { return live; }
    int capacity() const { return static_cast<int>(live.capacity()); }
    void Clear() { live.clear(); }
    /// Share of its lifetime a particle has used, 0 (new) to 1.
    static float AgeOf(const Particle& p) { return p.lifetime > 0 ? p.age / p.lifetime : 1.0f; }
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    void Awake() override;
    void LateUpdate() override;
    /// Moves every particle on by `delta` seconds and drops those whose life is over.
    void Simulate(float delta);

private:
    std::vector<Particle> live;
    RandomStream random;
};

}  // namespace platform
