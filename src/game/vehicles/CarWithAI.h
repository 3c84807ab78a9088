#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/road/Direction.h"
#include "game/services/GameEvent.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/CallbackList.h"
#include "platform/core/Component.h"
#include "platform/core/LogTrail.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRoom.h"

class CarSkin;
class CarSlot;
struct Intersection;

/// The car: drives by itself along the roads of the slot network, one turn per
/// intersection slot, waits where its intersection holds it, and leaves the map at
/// the end of its route. Each frame it looks ahead with short rays along its lane and
/// stops, brakes or accelerates; a tap sends it off or brakes it for good. A car
/// touched by play crashes into the cars its trigger volume meets and stays as a
/// wreck; a car at the end of its route leaves the map.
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
    /// Plays the horn, the screech and the crash sounds: audioSource is stopped at every
    /// change between braking and accelerating, which would cut them short.
    platform::Ref<platform::AudioSource> effectSource;
    /// A standing car sent off by a tap sounds its horn.
    std::shared_ptr<platform::AudioClip> hornSound;
    /// A moving car stopped by a tap screeches.
    std::shared_ptr<platform::AudioClip> screechSound;
    /// From the lightest crash to the heaviest, picked by the speed at which the two
    /// cars close on each other (CrashSoundIndex): no draw from the game's random source.
    std::vector<std::shared_ptr<platform::AudioClip>> crashSounds;
    /// Closing speeds in units/s, ascending: from crashSoundSpeeds[i] on, crashSounds[i + 1]
    /// plays. Measured over the catalogue: wrecks sliding into cars close at 2 to 5, a
    /// braking car running into a stopped one at 12 to 18, a car at full speed at 25 or more.
    std::vector<float> crashSoundSpeeds{8, 20};
    /// Layers of car colliders, for the look-ahead rays: bit 1 << layer per layer
    /// (held as int32 like every content integer; -1 is every layer).
    std::int32_t vehicleMask = 0;
    /// Event channels raised by the tap response.
    std::shared_ptr<GameEvent> onTap;
    std::shared_ptr<GameEvent> onMove;
    std::shared_ptr<GameEvent> onStop;
    /// True for a car created during play.
    bool IsGenerated = false;
    /// The operation trail: "Move", "Stop", "SetBreaking True/False", "AddToQueue";
    /// the newest logLimit entries (a car standing in a queue steps every frame, and an
    /// unbounded trail would grow for as long as it stands).
    platform::LogTrail logs{logLimit, longestLogEntry};
    static constexpr std::size_t logLimit = 32;
    /// Percent of the car's creation position on its start road.
    double nearestPercent = 0;
    /// Slots driven on, oldest first; the last is the current slot.
    std::vector<platform::Ref<CarSlot>> slots;
    /// Roads driven, oldest first; roads[i] is owned by slots[i].
    std::vector<platform::Ref<platform::SplinePath>> roads;
    /// Entries slots and roads have room for from the car's creation.
    static constexpr std::size_t kUsualRouteRoads = 32;
    /// How many entries of slots' Vehicles name this car (kept by CarSlot::AddCar and
    /// RemoveCar): 1 on the map, 0 before its first road and after it left.
    int slotListings = 0;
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

    // Driving control ------------------------------------------------------------
    /// Follow speed, world units per second.
    float CurrentSpeed() const;
    /// Sent, tap-stopped or crashed: the car no longer answers taps.
    bool IsEffectedFromTap() const { return isTriggered || isTappedForStop || IsCrashed; }
    bool IsSlotStopOnSlotChange() const { return false; }
    /// The next slot is an intersection slot, or has cars on it.
    bool IsNextSlotStopForMovingCars() const;
    /// A tapped car could go now without meeting anyone: its junction's centre is
    /// empty and its light allows it (on an intersection slot), and the next slot is empty.
    bool IsMoveGuaranteeForTappedCar() const;

    /// Start or resume: releases an intersection hold, switches the brakes off and
    /// raises the follow speed to `baseSpeed` when it is lower. A crashed car
    /// (follower switched off) only records "Move".
    virtual void Move(float baseSpeed);
    /// Halts the car at once, brakes off, with the stop tilt.
    virtual void Stop();
    /// Sets IsBreaking and the skid marks.
    void SetBreaking(bool breaking);
    void SetMoveSpeed(float newSpeed);
    /// Steers the front wheels 3 units ahead along the road and rolls every wheel.
    void UpdateWheels();
    /// The look-ahead decision: stop, brake, start or carry on.
    void UpdateBreakStopAndMove();
    /// Changes the follow speed by the braking or accelerating rate of the state.
    void UpdateSpeed();
    void StopAnimation();
    void BreakAnimation();
    void AccelerateAnimation();
    /// Whether `other` counts as traffic ahead of `current`: inside the same junction
    /// past its halting point, on the same slot, or on a neighbour slot.
    static bool IsInIntersectionOrForwardRoad(const CarWithAI& current, const CarWithAI& other);
    /// Within breakDistance of the end of a road whose next slot makes moving cars stop.
    bool IsCloseToStopPoint() const;

    // Tap response -----------------------------------------------------------------
    /// The player tapped this car: a standing car is sent off, a moving one brakes to
    /// a stop and triggers the car behind. Spends one move when accepted.
    void OnTap();
    /// Writes "Trigger" and sets isTriggered.
    void Trigger();
    /// Triggers the moving car behind this one while the chain window is open.
    void TriggerBehindCar();

    // Crashes and exit -------------------------------------------------------------
    /// Crashes this car against `other`: the first time it also stops, leaves its
    /// road, turns into a solid dynamic body kicked away from `other` and sends the
    /// car behind after it; every time its body is dented on the side facing `other`.
    void Crash(CarWithAI& other);
    /// The same against any solid body that is not a car (a train).
    void Crash(platform::Node& other);
    /// World units per second: along the road while driving, the body's once wrecked.
    glm::vec3 Velocity() const;
    /// The crashSounds entry for a crash at `closingSpeed` (units/s): one step up for
    /// every crashSoundSpeeds value it reaches, the last entry at most; -1 without sounds.
    int CrashSoundIndex(float closingSpeed) const;
    /// Plays the crash sound for `closingSpeed` on the effect source.
    void PlayCrashSound(float closingSpeed);
    /// Takes the car out of the level: off its slot, counted with the level content,
    /// destroyed at the end of the frame.
    virtual void Exit();

    /// A contact of the trigger volume: a crash when the other collider is a car, one
    /// of the two was touched by play, neither is tutorial-locked, not both are
    /// wrecks already, and one of them is on screen.
    void OnTriggerEnter(platform::Collider& other) override;

    void Update() override;
    void Awake() override;
    void Start() override;

protected:
    /// "<node name><suffix>" to the log when logOperations is set, with the car as context.
    void DebugLine(std::string_view suffix) const;
    /// Adds `entry` to the trail, dropping the oldest one when it is full.
    void AppendLog(std::string_view entry);

private:
    /// Replaces the placeholder body by a copy of a catalogue body (a truck's for
    /// some generated cars that only drive straight on).
    void CreateBody();
    Intersection* IntersectionOf(const CarSlot& slot) const;
    /// The first car one of the body's rays meets within `brakeReach` that counts as
    /// traffic ahead, or null; `withinStop` says whether a ray meets such a car within
    /// `stopReach` (0: not asked). Once one does, the car is to stop and the rays left
    /// are not cast: the car found so far (if any) is returned.
    CarWithAI* FindTrafficAhead(float brakeReach, float stopReach, bool& withinStop) const;
    /// Starts the tilt of the body to `pitch` degrees, then back to level when `settle`.
    void StartTilt(float pitch, bool settle);
    /// The end of a tilt: back to level when the tilt settles.
    void SettleTilt();
    /// Stops the audio source and plays one clip of `clips`, picked at random.
    void PlayRandomClip(const std::vector<std::shared_ptr<platform::AudioClip>>& clips);
    /// Plays `clip` once on the effect source, over whatever it plays already.
    void PlayEffect(const std::shared_ptr<platform::AudioClip>& clip);
    bool FollowerOff() const;
    /// What every frame of a car keeps true (checked in builds with asserts on): it is
    /// listed by exactly one slot, its current one, and a wreck does not drive.
    void CheckInvariants() const;

    /// The node the running tilt turns, and whether it goes back to level afterwards.
    platform::Ref<platform::Node> tiltTarget;
    bool tiltSettles = false;
    platform::TweenRoom<glm::quat> tiltRoom;
    /// Room each trail entry has from the car's creation: the longest is "SetBreaking False".
    static constexpr std::size_t longestLogEntry = 24;
};
