#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "game/road/Direction.h"
#include "game/services/GameEvent.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/CallbackList.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "platform/tween/Tween.h"

class CarSkin;
class CarSlot;
class Intersection;

/// The car: drives by itself along the roads of the slot network, one turn per
/// intersection slot, waits where its intersection holds it, and leaves the map at
/// the end of its route. This class holds the car's data, its set-up, its route and
/// its road changes; speed control, taps, crashes and the exit land with the driving
/// control, tap response and crash steps.
class CarWithAI : public platform::Component {
public:
    /// Which body tilt and sound were started last.
    enum class VehicleAnimationType : std::int32_t { NONE = 0, STOP = 1, ACCELERATE = 2, BREAK = 3 };

    /// Write a debug line (node name and a fixed suffix) for each step of the car.
    bool logOperations = false;
    /// Authoring: the intersection the author placed the car at; -1 none.
    std::int32_t IntersectionNo = -1;
    /// Authoring: the car's group within that intersection.
    std::int32_t GroupNo = -1;
    /// The route: the turn to take at each successive intersection slot, first first.
    std::vector<Direction> direcitons;
    /// The road the car starts on.
    platform::Ref<platform::SplinePath> defaultRoad;
    /// Node under which the body is created.
    platform::Ref<platform::Node> rotateParent;
    /// The body; in a template a placeholder that is replaced before the first frame.
    platform::Ref<CarSkin> currentCarSkin;
    /// Degrees of wheel roll per world unit driven.
    float wheelSpeedMultiplier = 100;
    /// Moves the car's node along its current road at its follow speed (units/s).
    platform::Ref<platform::SplineFollower> splineFollower;
    std::vector<std::shared_ptr<platform::AudioClip>> brakeSounds;
    std::vector<std::shared_ptr<platform::AudioClip>> accelerationSounds;
    platform::Ref<platform::AudioSource> audioSource;
    /// Layers of car colliders, for the look-ahead rays: bit 1 << layer per layer
    /// (held as int32 like every content integer; -1 is every layer).
    std::int32_t vehicleMask = 0;
    /// Event channels raised by the tap response.
    std::shared_ptr<GameEvent> onTap;
    std::shared_ptr<GameEvent> onMove;
    std::shared_ptr<GameEvent> onStop;
    /// True for a car created during play.
    bool IsGenerated = false;
    /// The operation trail: "Move", "Stop", "SetBreaking True/False", "AddToQueue".
    std::vector<std::string> logs;
    /// Percent of the car's creation position on its start road.
    double nearestPercent = 0;
    /// Slots driven on, oldest first; the last is the current slot.
    std::vector<platform::Ref<CarSlot>> slots;
    /// Roads driven, oldest first; roads[i] is owned by slots[i].
    std::vector<platform::Ref<platform::SplinePath>> roads;
    /// The car node's box collider (its trigger volume), found at creation.
    platform::Ref<platform::BoxCollider> _collider;
    /// While true the car takes part in no crash (set by the car tutorial).
    bool isCrashLockedFromTutorial = false;
    /// The car node's rigid body, kinematic while the car drives; found at creation.
    platform::Ref<platform::Rigidbody> rb;
    /// Called with the car while it drives out of an intersection road.
    std::function<void(CarWithAI&)> OnExitIntersection;
    /// Held on an intersection slot: the car does not start by itself. Cleared by Move.
    bool IsStoppedByIntersection = false;
    /// Sent by a tap or by the car ahead; never cleared.
    bool isTriggered = false;
    /// Tapped while moving; never cleared.
    bool isTappedForStop = false;
    /// Tapped while standing; never cleared.
    bool isTappedForSpeed = false;
    bool IsCrashed = false;
    float maxSpeed = 25;
    float minBreakedSpeed = 15;
    /// World units per second per second.
    float acceleration = 20;
    float breakingForce = 45;
    float breakDistance = 8;
    float stopDistance = 1;
    float tapStopBreakMultiplier = 1.5f;
    platform::CallbackList<> onCarTappedInTutorial;
    bool IsBreaking = false;
    /// Accumulated wheel angles in degrees.
    glm::vec3 wheelAngleVector{0, 0, 0};
    /// Percent on the current road at the end of the last frame without a road change.
    double lastPercent = 0;
    /// Index in direcitons of the next turn to take.
    int currentDirectionIndex = 0;
    VehicleAnimationType animationType = VehicleAnimationType::NONE;
    /// The running body-tilt tween.
    platform::Tween rotateTween;

    /// Game time of the last accepted tap on any car; -1 before the first.
    static float lastTapTime;

    // Properties ---------------------------------------------------------------
    /// The slot that owns defaultRoad, looked up on every read.
    CarSlot* DefaultSlot() const;
    const std::vector<Direction>& Directions() const { return direcitons; }
    CarSlot* CurrentSlot() const;
    CarSlot* BeforeSlot() const;
    platform::SplinePath* CurrentRoad() const;
    platform::SplinePath* BeforeRoad() const;
    /// The slot at the far end of the current road.
    CarSlot* NextSlot() const;
    /// The road the car will take from the next slot.
    platform::SplinePath* NextRoad() const;
    /// On an intersection slot and within the first tenth of its road.
    bool IsAtHaltingPoint() const;

    // Route and roads ----------------------------------------------------------
    /// direcitons[currentDirectionIndex + offset], or FORWARD past the route's end.
    Direction GetCurrentDirection(int offset) const;
    /// Puts the car at the start of a fresh route on `road` and lists it on its slot.
    void SetupDefultRoad(platform::SplinePath* road);
    /// Moves on to the next road when the current one is driven to its end.
    void ChangeRoadIfExist();
    void ChangeRoad();
    /// Shows the arrow of the next turn over the car.
    void SetSelector();

    // Authoring ------------------------------------------------------------------
    /// Snaps the car onto the nearest suitable road within 100 units.
    void Place();
    /// Smallest distance from `node` to a sample of `road` whose tangent is within
    /// 30 degrees of the node's forward; the largest float when none is.
    float DistanceBetweenSplineAndPoint(const platform::SplinePath& road, const platform::Node& node) const;
    /// A random car colour whose hue avoids the greens (70 to 170 degrees).
    static platform::Color RandomColorHSVRange(float minSaturation, float maxSaturation, float minValue,
                                               float maxValue);

    // Driving control and exit ---------------------------------------------------
    /// Start or resume. Lands with driving control: for now it only records "Move".
    virtual void Move(float baseSpeed);
    /// Halts the car: records "Stop" and sets the follow speed to 0. The brake reset
    /// and the tilt animation land with driving control.
    virtual void Stop();
    /// Takes the car out of the level. Lands with crashes and exit: for now it does nothing.
    virtual void Exit();

    void Awake() override;
    void Start() override;

protected:
    /// "<node name><suffix>" to the log when logOperations is set, with the car as context.
    void DebugLine(std::string_view suffix) const;

private:
    /// Replaces the placeholder body by a copy of a catalogue body (a truck's for
    /// some generated cars that only drive straight on).
    void CreateBody();
    Intersection* IntersectionOf(const CarSlot& slot) const;
};
