#include "game/flow/CrashEffects.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "game/flow/SettingsPanel.h"
#include "game/services/SceneInstance.h"
#include "platform/core/Node.h"
#include "platform/core/PresentationPace.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraShake.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

platform::StaticReset CrashEffects::reset([] { instance.Reset(); });

CrashEffects* CrashEffects::Instance() { return SceneInstance(instance); }

namespace {

// Screen pixels a "+1" rises while it holds, and how far above the crash it appears;
// the scale it pops up to.
constexpr float kPopupRise = 60.0f;
constexpr float kPopupAbove = 90.0f;
// Screen pixels between "+1"s of crashes at once.
constexpr float kPopupApart = 110.0f;
constexpr float kPopupBiggest = 1.35f;
// How much bigger the counter grows at a landing, at most.
constexpr float kCounterPunch = 0.4f;

glm::vec3 Bezier(const glm::vec3& a, const glm::vec3& control, const glm::vec3& b, float t) {
    const float u = 1 - t;
    return u * u * a + 2 * u * t * control + t * t * b;
}

}  // namespace

void CrashEffects::Awake() {
    instance.Reset(this);
    for (auto& popup : popups)
        if (popup) popup->node().SetActive(false);
    flights.resize(popups.size());
    // Every "+1" may fly at once, and the counter jump with them, without allocating.
    // The pool counts blocks of a size that other tweens of the game share, so room is
    // asked for well beyond these.
    constexpr std::size_t sharedHeadroom = 64;
    flightRoom.Hold(popups.size() + 1 + sharedHeadroom);
}

void CrashEffects::OnDestroy() {
    counterPunch.Kill();
    for (Flight& flight : flights) flight.tween.Kill();
}

int CrashEffects::popupsShowing() const {
    int showing = 0;
    for (const auto& popup : popups) showing += popup && popup->node().activeSelf();
    return showing;
}

void CrashEffects::Play(const glm::vec3& point, float closingSpeed, bool intoWreck) {
    const float now = platform::Time::time();
    chain = intoWreck || now - lastCrashTime <= chainWindow;
    lastCrashTime = now;
    const float strength = std::clamp(closingSpeed / std::max(fullImpactSpeed, 1e-3f), 0.0f, 1.0f);
    Burst(point, strength);
    ShowPopup(point);
    if (SettingsPanel::ReduceMotionOn()) return;
    Shake(strength);
    if (chain) platform::PresentationPace::SlowMotion(slowMotionFactor, slowMotionSeconds);
}

void CrashEffects::Burst(const glm::vec3& point, float strength) {
    // Even a nudge shows something; a hard hit throws more, further.
    const float speed = 0.6f + 0.7f * strength;
    if (debris) debris->Emit(static_cast<int>(std::round(8 + 14 * strength)), point, speed);
    if (sparks) sparks->Emit(static_cast<int>(std::round(14 + 26 * strength)), point, speed);
    if (flash) flash->Emit(strength > 0.5f ? 2 : 1, point, 1.0f);
    if (smoke) smoke->Emit(static_cast<int>(std::round(6 + 8 * strength)), point, 0.7f + 0.3f * strength);
}

platform::CameraShake* CrashEffects::ShakeOfMainCamera() {
    if (!cameraShake)
        if (platform::Camera* camera = platform::Camera::main())
            cameraShake.Reset(camera->node().GetComponent<platform::CameraShake>());
    return cameraShake.get();
}

void CrashEffects::Shake(float strength) {
    if (platform::CameraShake* shake = ShakeOfMainCamera()) shake->AddTrauma(softShake + (fullShake - softShake) * strength);
}

void CrashEffects::ShowPopup(const glm::vec3& point) {
    if (popups.empty()) return;
    const platform::Camera* camera = platform::Camera::main();
    if (!camera) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(point);
    if (screen.z <= 0) return;
    // A free label, else the one that has flown longest (the next in turn).
    std::size_t index = nextPopup % popups.size();
    for (std::size_t i = 0; i < popups.size(); ++i) {
        const std::size_t candidate = (nextPopup + i) % popups.size();
        if (popups[candidate] && !popups[candidate]->node().activeSelf()) {
            index = candidate;
            break;
        }
    }
    nextPopup = index + 1;
    platform::Text* label = popups[index].get();
    if (!label) return;
    flights[index].tween.Kill();
    platform::Node& node = label->node();
    node.SetActive(true);
    // Just above the crash, leaving the wreck in view; crashes at once in one place
    // fan their "+1"s out, so each is seen.
    glm::vec3 start(screen.x, screen.y + kPopupAbove, 0);
    int stacked = 0;
    for (std::size_t i = 0; i < popups.size(); ++i)
        if (i != index && popups[i] && popups[i]->node().activeSelf() && flights[i].tween.Elapsed() < popupHoldSeconds &&
            glm::distance(flights[i].start, start) < kPopupApart * (1.0f + static_cast<float>(stacked)))
            ++stacked;
    start += static_cast<float>(stacked) * glm::vec3(kPopupApart * 0.6f, kPopupApart * 0.8f, 0);
    flights[index].start = start;
    node.setPosition(flights[index].start);
    node.setLocalScale(glm::vec3(0));
    platform::Color colour = label->color;
    colour.a = 1;
    label->color = colour;
    // The callbacks hold only this and the index: small enough to allocate nothing,
    // and safe, since the tween dies with this component.
    const float length = std::max(popupHoldSeconds, 0.01f) + std::max(popupFlySeconds, 0.01f);
    flights[index].tween = platform::Tweens::To<float>(
                               [] { return 0.0f; }, [this, index](float s) { StepPopup(index, s); }, length, length)
                               .SetEase(platform::Ease::Linear)
                               .SetUpdate(true)
                               .SetTarget(*this)
                               .OnComplete([this, index] { LandPopup(index); });
}

void CrashEffects::StepPopup(std::size_t index, float s) {
    platform::Text* text = popups[index].get();
    if (!text) return;
    platform::Node& n = text->node();
    const float hold = std::max(popupHoldSeconds, 0.01f);
    const float fly = std::max(popupFlySeconds, 0.01f);
    const glm::vec3 start = flights[index].start;
    const glm::vec3 risen = start + glm::vec3(0, kPopupRise, 0);
    if (s < hold) {
        // Pops up big, settles, rising a little.
        const float t = s / hold;
        const float pop = platform::EaseEvaluate(platform::Ease::OutBack, std::min(t * 2.5f, 1.0f));
        const float settle = t < 0.4f ? 0 : (t - 0.4f) / 0.6f;
        n.setLocalScale(glm::vec3(kPopupBiggest * pop - (kPopupBiggest - 1) * settle));
        n.setPosition(glm::mix(start, risen, platform::EaseEvaluate(platform::Ease::OutQuad, t)));
        return;
    }
    // The counter is read as it is now: the window may have changed shape.
    const glm::vec3 target = crashCounter ? crashCounter->node().position() : risen;
    // Up first, then across into the counter, shrinking as it goes.
    const float t = platform::EaseEvaluate(platform::Ease::InOutQuad, std::min((s - hold) / fly, 1.0f));
    const glm::vec3 control(risen.x, std::max(risen.y, target.y) + 80.0f, 0);
    n.setPosition(Bezier(risen, control, glm::vec3(target.x, target.y, 0), t));
    n.setLocalScale(glm::vec3(1.0f - 0.45f * t));
}

void CrashEffects::LandPopup(std::size_t index) {
    if (platform::Text* text = popups[index].get()) text->node().SetActive(false);
    PunchCounter();
}

void CrashEffects::PunchCounter() {
    if (!crashCounter) return;
    // Lands: the counter jumps and wobbles back. A plain value tween, from the pool
    // set aside when awake, so a landing allocates nothing.
    counterPunch.Kill();
    counterPunch = platform::Tweens::To<float>(
                       [] { return 0.0f; },
                       [this](float t) {
                           if (!crashCounter) return;
                           const float wobble = std::sin(t * 3.0f * 6.2831853f) * (1.0f - t);
                           crashCounter->node().setLocalScale(glm::vec3(1.0f + kCounterPunch * std::abs(wobble)));
                       },
                       1.0f, counterPunchSeconds)
                       .SetEase(platform::Ease::Linear)
                       .SetUpdate(true)
                       .SetTarget(*this);
}
