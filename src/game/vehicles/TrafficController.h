#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Tween.h"

namespace platform {
class Image;
}

class CarWithAI;
class OffScreenIndicator;

/// Turns the player's screen taps into car taps: a new pointer press casts a ray from
/// the main camera through the pointer and taps the car it meets, while taps are not
/// blocked and the level has moves left. A press that meets no car still taps the
/// nearest car within a finger's reach of it; a press that reaches none shows where
/// it landed.
class TrafficController : public platform::Component {
public:
    /// Layers of the car colliders.
    std::int32_t vehicleMask = 0;
    platform::Ref<OffScreenIndicator> offScreenIndicator;
    /// Cleared every frame while input is blocked.
    platform::Ref<CarWithAI> tappedCar;
    /// Shown where a tap reached no car, fading out; optional.
    platform::Ref<platform::Image> missMarker;

    /// While true every tap is ignored and the camera holds still. False at program start.
    static inline bool IsInputsBlocked = false;

    /// A finger's reach: a car whose outline on the screen lies this share of the
    /// screen's width from a tap, or nearer, can take it.
    static constexpr float tapReach = 0.04f;
    /// Seconds the miss marker takes to fade.
    static constexpr float missFadeSeconds = 0.6f;

    /// The car a tap at `point` (screen pixels) goes to: the one its ray meets, else the
    /// nearest whose screen outline is within tapReach; null when there is none.
    CarWithAI* CarAt(glm::vec2 point) const;
    /// The rectangle `car`'s box covers on the screen, in pixels; false when the car is
    /// (partly) behind the camera or there is no main camera.
    static bool ScreenRect(const CarWithAI& car, glm::vec2& low, glm::vec2& high);
    /// Pixels from `point` to the rectangle that `car`'s box covers on the screen
    /// (0 inside it); negative when the car is behind the camera.
    static float ScreenDistance(const CarWithAI& car, glm::vec2 point);

    void Start() override;
    void Update() override;

private:
    void ShowMiss(glm::vec2 point);

    platform::Tween missFade;
};
