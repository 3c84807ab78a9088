#include "platform/render/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace platform {

namespace {

// A smooth wobble from -1 to 1: sines of unrelated frequencies, so it never repeats
// visibly; `channel` keeps the six axes apart. No random draws are needed.
float Wobble(double t, int channel) {
    const double phase = channel * 1.7;
    return static_cast<float>(0.55 * std::sin(t * 6.2831853 + phase) + 0.3 * std::sin(t * 14.71 + phase * 2.3) +
                              0.15 * std::sin(t * 29.17 + phase * 3.1));
}

}  // namespace

void CameraShake::AddTrauma(float amount) { level = std::clamp(level + amount, 0.0f, 1.0f); }

void CameraShake::Stop() {
    level = 0;
    shaking = true;  // so the next step puts the view back
    Advance(0);
}

void CameraShake::LateUpdate() { Advance(Time::unscaledDeltaTime()); }

void CameraShake::OnDisable() { Stop(); }

void CameraShake::Advance(float realDelta) {
    level = std::max(0.0f, level - decay * std::max(realDelta, 0.0f));
    clock += static_cast<double>(std::max(realDelta, 0.0f)) * frequency;
    // At rest the view was put back once; a still camera costs no lookup.
    if (level <= 0 && !shaking) return;
    Camera* camera = node().GetComponent<Camera>();
    if (!camera) return;
    shaking = level > 0;
    if (!shaking) {
        camera->drawTilt = glm::vec3(0.0f);
        camera->drawOffset = glm::vec3(0.0f);
        return;
    }
    // Squared: small knocks barely move, big ones shake hard.
    const float amount = level * level;
    camera->drawTilt = amount * maxTilt * glm::vec3(Wobble(clock, 0), Wobble(clock, 1), Wobble(clock, 2));
    camera->drawOffset = amount * maxOffset * glm::vec3(Wobble(clock, 3), Wobble(clock, 4), Wobble(clock, 5));
}

}  // namespace platform
