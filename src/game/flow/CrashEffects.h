#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRoom.h"

namespace platform {
class CameraShake;
class ParticleEmitter;
class RectTransform;
class Text;
}  // namespace platform

/// What the player sees of a crash, on top of the rules: debris, sparks and smoke at
/// the point of contact, a camera shake as strong as the impact, a "+1" that flies from
/// the crash into the CRASHES counter and punches it, and a short slow motion when a
/// crash sets off another. Nothing here touches the game: the particles have their own
/// random source and no colliders, the shake moves only the drawn picture, and the
/// slow motion only the wall time of the frames of a window or a page
/// (platform::PresentationPace). Reduced motion (the settings) leaves out the shake
/// and the slow motion.
class CrashEffects : public platform::Component {
public:
    platform::Ref<platform::ParticleEmitter> debris;
    platform::Ref<platform::ParticleEmitter> sparks;
    platform::Ref<platform::ParticleEmitter> smoke;
    /// The glare of the impact: a couple of big bright sprites, gone in a blink.
    platform::Ref<platform::ParticleEmitter> flash;
    /// The main camera's shake; found on the main camera when not set.
    platform::Ref<platform::CameraShake> cameraShake;
    /// The "+1" labels, hidden until a crash takes one; with all in flight the one
    /// flying longest is taken again.
    std::vector<platform::Ref<platform::Text>> popups;
    /// Where they fly: the CRASHES counter's value, punched as each one lands.
    platform::Ref<platform::RectTransform> crashCounter;

    /// Closing speed (world units per second) of a crash at full strength: the biggest
    /// bursts and the hardest shake.
    float fullImpactSpeed = 24.0f;
    /// Shake of a crash at full strength (0 to 1) and of the softest one.
    float fullShake = 0.85f;
    float softShake = 0.35f;
    /// A crash this soon (game seconds) after the one before, or one into a wreck, is
    /// a chain crash: the crash before set it off.
    float chainWindow = 1.5f;
    /// The slow motion of a chain crash: the share of the pace, and its wall seconds.
    float slowMotionFactor = 0.3f;
    float slowMotionSeconds = 0.75f;
    /// The "+1": seconds it pops up and holds at the crash, then flies.
    float popupHoldSeconds = 0.3f;
    float popupFlySeconds = 0.5f;
    /// How long the counter jumps when a "+1" lands.
    float counterPunchSeconds = 0.4f;

    /// Set when created; while empty (or destroyed), the first active one in the scene.
    static CrashEffects* Instance();

    /// A counted crash at `point` between cars closing at `closingSpeed`; `intoWreck`
    /// when one of them was a wreck already.
    void Play(const glm::vec3& point, float closingSpeed, bool intoWreck);
    /// Whether the last crash played was a chain crash.
    bool lastWasChain() const { return chain; }
    /// The "+1" labels on screen now.
    int popupsShowing() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void Burst(const glm::vec3& point, float strength);
    void Shake(float strength);
    void ShowPopup(const glm::vec3& point);
    platform::CameraShake* ShakeOfMainCamera();
    void StepPopup(std::size_t index, float seconds);
    void LandPopup(std::size_t index);
    void PunchCounter();

    /// One per "+1": where it appeared (screen pixels) and its animation.
    struct Flight {
        glm::vec3 start{0.0f};
        platform::Tween tween;
    };
    std::vector<Flight> flights;

    float lastCrashTime = -1000;
    bool chain = false;
    std::size_t nextPopup = 0;
    platform::Tween counterPunch;
    platform::TweenRoom<float> flightRoom;
    static inline platform::Ref<CrashEffects> instance;
    static platform::StaticReset reset;
};
