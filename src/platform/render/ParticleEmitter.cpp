/*
 * Sends off bursts of particles and moves them on until their lifetimes end. Awake seeds the
 * random source and reserves the room, Emit fills what is left of it, and LateUpdate hands the
 * frame's time to Simulate. Emit reads its limit from the vector's capacity, so Awake has to run
 * before the first burst.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Time.h"

namespace platform {

void ParticleEmitter::Awake() {
    random.Seed(randomSeed);
    live.reserve(static_cast<std::size_t>(std::clamp(maxParticles, 0, 65536)));
}

int ParticleEmitter::Emit(int count, const glm::vec3& position, float speedScale) {
    const int room = static_cast<int>(live.capacity() - live.size());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        // A direction on the sphere, leaned upwards, its ground half folded up.
        glm::vec3 d;
        // Points are redrawn until they fall inside the unit ball, because normalising points from
        // the whole cube would favour its corners. Points very near the centre are redrawn too, as
        // they have no dependable direction.
        do {
            d = {random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1)};
        } while (glm::dot(d, d) > 1.0f || glm::dot(d, d) < 1e-4f);
        d = glm::normalize(d);
        d.y = std::abs(d.y);
        // With `upward` at 0.5 this adds (0, 1, 0), so a level direction ends up climbing at 45
        // degrees.
        d = glm::normalize(d + glm::vec3(0, upward * 2.0f, 0));
        Particle p;
        p.position = position;
        p.velocity = d * random.Range(speedMin, speedMax) * speedScale;
        p.age = 0;
        p.lifetime = random.Range(lifetimeMin, lifetimeMax);
        p.sizeScale = 1.0f + random.Range(-sizeJitter, sizeJitter);
        p.floor = position.y - floorOffset;
        glm::vec3 axis{random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1)};
        p.axis = glm::dot(axis, axis) > 1e-4f ? glm::normalize(axis) : glm::vec3(0, 1, 0);
        p.angle = random.Range(0, 360);
        p.spin = random.Range(-spinMax, spinMax);
        live.push_back(p);
    }
    return count;
}

float ParticleEmitter::SizeOf(const Particle& p) const {
    return (startSize + (endSize - startSize) * std::clamp(AgeOf(p), 0.0f, 1.0f)) * p.sizeScale;
}

Color ParticleEmitter::ColorOf(const Particle& p) const { return Color::Lerp(startColor, endColor, AgeOf(p)); }

void ParticleEmitter::LateUpdate() {
    if (!live.empty()) Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleEmitter::Simulate(float delta) {
    if (delta <= 0) return;
    // Held at zero because strong drag over a long step would turn the velocity round: drag 2 over
    // 0.6 seconds gives -0.2.
    const float keep = std::max(0.0f, 1.0f - drag * delta);
    for (Particle& p : live) {
        p.age += delta;
        p.velocity = (p.velocity + gravity * delta) * keep;
        p.position += p.velocity * delta;
        p.angle = std::fmod(p.angle + p.spin * delta, 360.0f);
        // Only a falling particle bounces; one already on its way up is not turned back down.
        if (p.position.y < p.floor && p.velocity.y < 0) {
            // Lands: bounces lower each time and skids, slowing.
            p.position.y = p.floor;
            p.velocity.y = -p.velocity.y * bounciness;
            p.velocity.x *= 0.6f;
            p.velocity.z *= 0.6f;
            p.spin *= 0.5f;
        }
    }
    // Order does not matter to the picture: swap the dead out from the back.
    for (std::size_t i = 0; i < live.size();) {
        if (live[i].age >= live[i].lifetime) {
            // The index stays put, since the particle moved in from the back has yet to be tested.
            live[i] = live.back();
            live.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace platform
