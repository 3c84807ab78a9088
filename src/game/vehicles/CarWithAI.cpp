/*
 * Drives one car along its route of slots and roads, and handles taps, crashes and leaving the
 * map. `slots` and `roads` grow together and their last entries are where the car is now; the
 * spline follower's followSpeed is the one speed that the methods read and write. Each Update
 * changes road if the end is reached, turns the wheels, decides whether to stop, brake or go, and
 * then applies that decision to the speed. The flags isTriggered, isTappedForStop and IsCrashed
 * take a car out of the normal giving way, and a tap or crash can pass the trigger on to the car
 * behind. Awake must have put the car on its default road before Start places the follower, builds
 * the body and reports to an intersection.
 */
#include "game/vehicles/CarWithAI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "game/economy/CustomizationManager.h"
#include "game/flow/CrashEffects.h"
#include "game/flow/CrashStreakUI.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelGenerator.h"
#include "game/road/CarSlot.h"
#include "game/road/Intersection.h"
#include "game/road/SlotMapGenerator.h"
#include "game/services/HapticService.h"
#include "game/tutorial/CarTutorial.h"
#include "game/vehicles/CarBodyMesh.h"
#include "game/vehicles/CarSkin.h"
#include "platform/core/Invariant.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"
#include "platform/math/Rotation.h"
#include "platform/math/VectorMath.h"
#include "platform/physics/Physics.h"
#include "platform/services/Haptics.h"
#include "platform/tween/NodeTweens.h"
#include "platform/tween/Tweens.h"

// Shared by all cars: a tap on one car opens the time window in which TriggerBehindCar lets other
// cars pass the reaction on.
float CarWithAI::lastTapTime = -1;

namespace {

// Crash effects start this high above the cars' origins, about bonnet height (a car stands some 3 units tall).
constexpr float kCrashEffectHeight = 1.5f;

platform::StaticReset resetLastTapTime([] { CarWithAI::lastTapTime = -1; });

}  // namespace

// Properties -------------------------------------------------------------------

CarSlot* CarWithAI::DefaultSlot() const { return CarSlot::OwnerOf(defaultRoad.get()); }

// The vectors are a history of the drive, so the last entry is the present slot and the one before
// it is the slot just left. An entry may itself be null when a road has no owning slot.
CarSlot* CarWithAI::CurrentSlot() const { return slots.empty() ? nullptr : slots.back().get(); }

CarSlot* CarWithAI::BeforeSlot() const { return slots.size() < 2 ? nullptr : slots[slots.size() - 2].get(); }

platform::SplinePath* CarWithAI::CurrentRoad() const { return roads.empty() ? nullptr : roads.back().get(); }

platform::SplinePath* CarWithAI::BeforeRoad() const {
    return roads.size() < 2 ? nullptr : roads[roads.size() - 2].get();
}

// The road being driven decides which slot follows, so the answer depends on the turn already
// taken and not on the one still to come.
CarSlot* CarWithAI::NextSlot() const {
    const CarSlot* slot = CurrentSlot();
    return slot ? slot->GetSlotOfRoad(CurrentRoad()) : nullptr;
}

platform::SplinePath* CarWithAI::NextRoad() const {
    const CarSlot* next = NextSlot();
    return next ? next->GetRoad(GetCurrentDirection(0)) : nullptr;
}

// Within the first tenth of an intersection slot's road the car counts as waiting at its edge.
// IsInIntersectionOrForwardRoad uses the same tenth to leave waiting cars out of the traffic.
bool CarWithAI::IsAtHaltingPoint() const {
    const CarSlot* slot = CurrentSlot();
    return slot && slot->IsIntersection() && splineFollower && splineFollower->percent() < 0.1;
}

// Route and roads ----------------------------------------------------------------

Direction CarWithAI::GetCurrentDirection(int offset) const {
    // The offset counts from the next unused turn. Positions before the first or past the last
    // turn read as FORWARD, so with two turns and an index of 2, offset 0 gives FORWARD and offset
    // -1 gives the second turn.
    const int i = currentDirectionIndex + offset;
    if (i >= 0 && i < static_cast<int>(direcitons.size())) return direcitons[static_cast<std::size_t>(i)];
    return Direction::FORWARD;
}

// Puts the car at the start of a new history on `road`. It must leave its old slot's list before
// the history is cleared, because CurrentSlot reads that history.
void CarWithAI::SetupDefultRoad(platform::SplinePath* road) {
    if (CarSlot* current = CurrentSlot()) {
        auto& list = current->Vehicles;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == this) {
                list.erase(it);
                // The entry is erased directly instead of through RemoveCar, so the count that
                // CheckInvariants tests is lowered here. The break is needed because erasing may
                // invalidate the iterator.
                --slotListings;
                break;
            }
    }
    roads.clear();
    slots.clear();
    defaultRoad.Reset(road);
    CarSlot* roadOwner = CarSlot::OwnerOf(road);
    roads.emplace_back(road);
    slots.emplace_back(roadOwner);
    if (roadOwner) roadOwner->AddCar(*this);
}

void CarWithAI::ChangeRoadIfExist() {
    if (!splineFollower) return;
    // A standing car does not change road, even at the very end. The percent is stored only on
    // frames without a change, so ChangeRoad finds in lastPercent the last position before the
    // end.
    if (splineFollower->followSpeed > 0 && splineFollower->percent() >= 1) {
        ChangeRoad();
        return;
    }
    lastPercent = splineFollower->percent();
}

// Moves the car into the next slot, or off the map. The order matters: the turn is consumed first,
// then the next road is chosen with the turn after it, then the histories and slot lists change,
// and last the follower and the intersection are told.
void CarWithAI::ChangeRoad() {
    CarSlot* next = NextSlot();
    // A road without a next slot is a content fault; leaving the map beats a crash.
    const bool routeUsedUp = currentDirectionIndex >= static_cast<int>(direcitons.size());
    // With the route used up the car drives on through plain slots and leaves at the next
    // intersection. A route of two turns thus ends when the index is 2 and an intersection slot
    // lies ahead.
    if (!next || next->IsEnd() || (routeUsedUp && next->IsIntersection()) || !next->IsInScreen) {
        Exit();
        return;
    }

    // Fetched before the histories grow, because CurrentSlot returns the new slot afterwards.
    CarSlot* leaving = CurrentSlot();
    // A turn is consumed only when the slot has the road the route asked for; leaving
    // by a fallback road keeps it for the next intersection slot.
    if (leaving && leaving->IsIntersection() && leaving->Roads[DirectionIndex(GetCurrentDirection(0))]) {
        ++currentDirectionIndex;
        SetSelector();
    }

    platform::SplinePath* nextRoad = next->GetRoad(GetCurrentDirection(0));
    // Both vectors must grow in the same step, or CurrentRoad and CurrentSlot would speak of
    // different places. From here on BeforeSlot is the slot being left, and a null road is stored
    // like any other.
    slots.emplace_back(next);
    roads.emplace_back(nextRoad);

    if (CarSlot* before = BeforeSlot()) before->RemoveCar(*this);
    next->AddCar(*this);

    // Carry over the distance driven past the old road's end within this frame.
    const double driven = static_cast<double>(splineFollower->followSpeed) * platform::Time::deltaTime();
    const platform::SplinePath* beforeRoad = BeforeRoad();
    const double rest = (1.0 - lastPercent) * (beforeRoad ? beforeRoad->length() : 0.0);
    const double newLength = nextRoad ? nextRoad->length() : 0.0;
    // At speed 20 and a frame of 0.05 s the car drives 1. If lastPercent was 0.98 on a road 20
    // long, 0.4 of that finished the old road, and the remaining 0.6 on a new road 12 long gives
    // percent 0.05. A missing or zero-length road gives 0 and avoids a division by zero.
    const double percent = newLength > 0 ? (driven - rest) / newLength : 0.0;
    splineFollower->spline.Reset(nextRoad);
    splineFollower->Rebuild();
    splineFollower->SetPercent(percent, false);

    if (next->IsIntersection()) {
        AppendLog("AddToQueue");
        Intersection* intersection = IntersectionOf(*next);
        bool mustStop = false;
        if (intersection) intersection->EnterIntersection(*this, mustStop);
        // A triggered car drives through even when told to stop. For the others the flag holds
        // them: UpdateBreakStopAndMove returns early while it is set, until Move clears it.
        if (mustStop && !isTriggered) {
            IsStoppedByIntersection = true;
            Stop();
        }
    }
}

// Hides every arrow first, so at most one shows. Once the route is used up, the arrow at index 0
// is shown.
void CarWithAI::SetSelector() {
    if (!currentCarSkin) return;
    auto& arrows = currentCarSkin->directions;
    for (const auto& arrow : arrows)
        if (arrow) arrow->SetActive(false);
    const std::size_t shown =
        currentDirectionIndex < static_cast<int>(direcitons.size()) ? DirectionIndex(GetCurrentDirection(0)) : 0;
    if (shown < arrows.size() && arrows[shown]) arrows[shown]->SetActive(true);
}

// Authoring ----------------------------------------------------------------------

void CarWithAI::Place() {
    // The car is fitted to the network in one of two ways. A slot within 0.4 of it wins at once
    // and the car snaps to that slot's position; otherwise the nearest road that runs the car's
    // way becomes the default road, and the car is placed at its own projection on it.
    const glm::vec3 position = node().position();
    // An authoring step: slots may have been moved since the last physics step.
    platform::Physics::SyncTransforms();
    platform::SplinePath* kept = nullptr;
    float best = std::numeric_limits<float>::max();
    for (platform::Collider* collider : platform::Physics::OverlapSphere(position, 100)) {
        CarSlot* slot = collider->node().GetComponent<CarSlot>();
        if (!slot) continue;
        if (platform::Distance(slot->node().position(), position) < 0.4f) {
            node().setPosition(slot->node().position());
            defaultRoad.Reset(slot->GetRoad(GetCurrentDirection(0)));
            if (splineFollower) {
                // The spline is lent to the follower just long enough to place the car and is then
                // taken away again. Start gives the follower its road for the drive.
                splineFollower->spline = defaultRoad;
                splineFollower->Rebuild();
                splineFollower->SetPercent(0);
                splineFollower->spline.Reset();
            }
            return;
        }
        if (!slot->SplineParent()) continue;
        for (const auto& child : slot->SplineParent()->children()) {
            auto* road = child->GetComponent<platform::SplinePath>();
            if (!road) continue;
            // A road with no stretch facing the car's way returns the largest float, which is not
            // below `best`, so such a road is not kept however near it is.
            const float distance = DistanceBetweenSplineAndPoint(*road, node());
            if (distance < best) {
                best = distance;
                kept = road;
            }
        }
    }
    if (!kept) {
        platform::Log::Error(node().name + ": no road within reach runs the car's way", this);
        return;
    }
    defaultRoad.Reset(kept);
    const double percent = kept->Project(position, 0, 1).percent;
    if (splineFollower) {
        splineFollower->spline.Reset(kept);
        splineFollower->Rebuild();
        splineFollower->SetPercent(percent);
        splineFollower->spline.Reset();
    }
}

// Tests 101 points, one per hundredth of the road, and counts those whose direction lies less than
// 30 degrees from the target's forward. That keeps a car off a nearby lane that runs the other
// way.
float CarWithAI::DistanceBetweenSplineAndPoint(const platform::SplinePath& road, const platform::Node& target) const {
    float best = std::numeric_limits<float>::max();
    const glm::vec3 position = target.position();
    const glm::vec3 facing = target.forward();
    for (int i = 0; i <= 100; ++i) {
        const platform::SplineSample sample = road.Evaluate(static_cast<double>(i) / 100.0);
        if (platform::Angle(sample.forward, facing) >= 30) continue;
        const float distance = platform::Distance(sample.position, position);
        if (distance < best) best = distance;
    }
    return best;
}

platform::Color CarWithAI::RandomColorHSVRange(float minSaturation, float maxSaturation, float minValue,
                                               float maxValue) {
    // Hues from about 70 to 170 degrees, the greens, are cut out. The draw covers the remaining
    // 0.7222 of the circle and whatever lies above 0.1944 is moved up past the gap: 0.1 stays 0.1,
    // 0.3 becomes about 0.578, and the top end lands on 1.
    float hue = platform::Random::Range(0.0f, 0.7222222f);
    if (hue > 0.19444445f) hue += 0.2777778f;
    const float saturation = platform::Random::Range(minSaturation, maxSaturation);
    const float value = platform::Random::Range(minValue, maxValue);
    return platform::Color::HSVToRGB(hue, saturation, value);
}

// Driving control ------------------------------------------------------------------

float CarWithAI::CurrentSpeed() const { return splineFollower ? splineFollower->followSpeed : 0; }

// An intersection counts as a stop even when it is free, unlike in IsMoveGuaranteeForTappedCar,
// which asks whether the way is really open. Without a next slot there is nothing to stop for.
bool CarWithAI::IsNextSlotStopForMovingCars() const {
    const CarSlot* next = NextSlot();
    if (!next) return false;
    return next->IsIntersection() || !next->IsEmpty();
}

bool CarWithAI::IsMoveGuaranteeForTappedCar() const {
    const CarSlot* slot = CurrentSlot();
    if (slot && slot->IsIntersection()) {
        const Intersection* intersection = IntersectionOf(*slot);
        // If the intersection cannot be found, the test of its centre is skipped and the traffic
        // rules alone decide.
        if ((intersection && !intersection->IsCenterEmpty()) || !slot->IsMoveAllowedByTrafficRules()) return false;
    }
    const CarSlot* next = NextSlot();
    return next && next->IsEmpty();
}

// Crash switches the follower off, so through this test Move has no effect on a wreck.
bool CarWithAI::FollowerOff() const {
    return !splineFollower || !splineFollower->follow || !splineFollower->enabled();
}

// Raises the speed to at least `baseSpeed` and does not lower it: 0 becomes 0.1, while 5 stays 5.
// The small push is needed because UpdateSpeed accelerates only a car whose speed is already above
// zero.
void CarWithAI::Move(float baseSpeed) {
    AppendLog("Move");
    if (FollowerOff()) return;
    DebugLine(" Move");
    IsStoppedByIntersection = false;
    SetBreaking(false);
    if (baseSpeed > splineFollower->followSpeed) splineFollower->followSpeed = baseSpeed;
}

void CarWithAI::Stop() {
    AppendLog("Stop");
    DebugLine(" Stop");
    if (splineFollower) splineFollower->followSpeed = 0;
    // Ends braking as well, so a standing car does not go on laying skid marks.
    SetBreaking(false);
    StopAnimation();
}

void CarWithAI::SetBreaking(bool breaking) {
    AppendLog(breaking ? "SetBreaking True" : "SetBreaking False");
    DebugLine(breaking ? " SetBreaking True" : " SetBreaking False");
    IsBreaking = breaking;
    if (!currentCarSkin) return;
    for (const auto& trail : currentCarSkin->trails)
        if (trail) trail->emitting = breaking;
}

void CarWithAI::SetMoveSpeed(float newSpeed) {
    if (splineFollower) splineFollower->followSpeed = newSpeed;
}

void CarWithAI::UpdateWheels() {
    // A standing car keeps its wheels as they were, steering angle included.
    if (!splineFollower || splineFollower->followSpeed == 0) return;
    float steering = 0;
    if (splineFollower->spline) {
        // In the car's own space a bend to the right has a positive x. A direction of (1, 0, 1) is
        // 45 degrees and is limited to 30, while a straight road gives 0.
        const glm::vec3 tangent = node().InverseTransformDirection(splineFollower->ForwardAhead(3.0));
        steering = platform::Clamp(glm::degrees(std::atan2(tangent.x, tangent.z)), -30, 30);
    }
    wheelAngleVector.x += splineFollower->followSpeed * wheelSpeedMultiplier * platform::Time::deltaTime();
    if (!currentCarSkin) return;
    // Two orientations serve all wheels: steered front, straight rear.
    glm::quat rear, front;
    platform::QuaternionsFromEulerAndYawed(wheelAngleVector, steering, rear, front);
    const auto& wheels = currentCarSkin->wheels;
    for (std::size_t i = 0; i < wheels.size(); ++i)
        if (wheels[i]) wheels[i]->setLocalRotation(i < 2 ? front : rear);
}

// Answers two questions with one cast per ray. The returned car is the first found in the order of
// the rays, not the nearest of all, and `withinStop` tells whether a relevant car lies within
// `stopReach`. When `withinStop` is true, callers should go by it, since the search ends early.
CarWithAI* CarWithAI::FindTrafficAhead(float brakeReach, float stopReach, bool& withinStop) const {
    withinStop = false;
    if (!currentCarSkin) return nullptr;
    const float reach = std::max(brakeReach, stopReach);
    if (!(reach > 0)) return nullptr;
    CarWithAI* ahead = nullptr;
    platform::RaycastHit hit;
    for (const auto& origin : currentCarSkin->rayTransforms) {
        if (!origin) continue;
        // The nearest hit over the longer reach is the nearest over the shorter one too
        // when it lies within it, and there is none there when it lies beyond.
        if (!platform::Physics::Raycast(origin->position(), origin->forward(), reach, static_cast<std::uint32_t>(vehicleMask), hit)) continue;
        CarWithAI* other = hit.GetComponent<CarWithAI>();
        // The car's own collider and cars on unrelated roads, such as a neighbouring lane, are not
        // traffic to give way to.
        if (!other || other == this || !IsInIntersectionOrForwardRoad(*this, *other)) continue;
        if (hit.distance <= stopReach) withinStop = true;
        if (!ahead && hit.distance <= brakeReach) ahead = other;
        if (withinStop) break;  // the car stops: what lies within braking reach no longer matters
    }
    return ahead;
}

// Decides between stopping, moving off and braking, and leaves the gradual change of speed to
// UpdateSpeed. A car held by an intersection takes no part until Move releases it.
void CarWithAI::UpdateBreakStopAndMove() {
    DebugLine(" UpdateBreakStopAndMove");
    if (IsStoppedByIntersection) return;
    const bool untouched = !isTriggered && !isTappedForStop && !IsCrashed;
    // One cast per ray answers both questions: anything within the stopping distance
    // (asked of a moving untouched car only) and the first car within braking distance.
    bool mustStop = false;
    // A standing car has nothing left to stop, and a triggered, tapped or wrecked one must not
    // halt for others, so their stopping reach is 0.
    const float stopReach = CurrentSpeed() != 0 && untouched ? stopDistance : 0.0f;
    const CarWithAI* ahead = FindTrafficAhead(breakDistance, stopReach, mustStop);
    if (mustStop) {
        Stop();
        return;
    }
    // Both states mean that a clear road calls for Move, and that a car ahead needs no new call to
    // brake. Only an untouched car moves off by itself, so a car stopped by a tap stays where it
    // is.
    const bool slowOrStanding = IsBreaking || CurrentSpeed() == 0;
    if (!ahead) {
        if (slowOrStanding && untouched) Move(0.1f);
        return;
    }
    // A sent car ignores live traffic; only a wreck or a tap-stopped car makes it brake.
    if (!slowOrStanding && !isTappedForStop && !IsCrashed &&
        (!isTriggered || ahead->IsCrashed || ahead->isTappedForStop))
        SetBreaking(true);
}

void CarWithAI::UpdateSpeed() {
    if (!splineFollower) return;
    // A reference to the follower's own speed, so a Stop called further down sets this variable to
    // 0 too, and the test that follows sees it and ends the frame.
    float& speed = splineFollower->followSpeed;
    const float dt = platform::Time::deltaTime();
    if (isTappedForStop && speed > 0) {
        // OnTap also sets IsBreaking, so the normal braking below comes on top in the same frame.
        // With a braking force of 10, a multiplier of 2 and a frame of 0.02 s the speed falls by
        // 0.4 and then by 0.2.
        speed = platform::Clamp(speed - dt * breakingForce * tapStopBreakMultiplier, minBreakedSpeed, maxSpeed);
        BreakAnimation();
        if (speed <= minBreakedSpeed) Stop();
    }
    if (!(speed > 0)) return;
    if (IsBreaking) {
        DebugLine(" breking");
        // Braking for traffic goes down to minBreakedSpeed and no further, so the car creeps up
        // behind the obstacle. The final halt comes from Stop, once the stopping distance is
        // reached.
        speed = platform::Clamp(speed - dt * breakingForce, minBreakedSpeed, maxSpeed);
        BreakAnimation();
        return;
    }
    DebugLine(" speeding");
    // A car sent off by a tap gains speed three times as fast and may reach twice the normal top
    // speed, so a maxSpeed of 10 becomes 20.
    const float k = isTappedForSpeed ? 3.0f : 1.0f;
    const float top = isTappedForSpeed ? 2 * maxSpeed : maxSpeed;
    speed = platform::Clamp(speed + dt * acceleration * k, 0, top);
    AccelerateAnimation();
}

// UpdateSpeed calls the animation methods frame after frame, so animationType lets each act only
// when the state changes. Without it the tilt and the sound would restart every frame.
void CarWithAI::StopAnimation() {
    if (animationType == VehicleAnimationType::STOP) return;
    animationType = VehicleAnimationType::STOP;
    if (audioSource) {
        const platform::AudioClip* playing = audioSource->clip.get();
        for (const auto& clip : accelerationSounds)
            if (playing && clip.get() == playing) {
                // Only an acceleration sound is cut off when the car halts; a brake sound may play
                // to its end.
                audioSource->Stop();
                break;
            }
    }
    StartTilt(3, true);
}

void CarWithAI::BreakAnimation() {
    if (animationType == VehicleAnimationType::BREAK) return;
    animationType = VehicleAnimationType::BREAK;
    PlayRandomClip(brakeSounds);
    // The nose stays down while braking.
    StartTilt(2, false);
}

// Pitches the body the opposite way to braking, then lets it settle level. This also ends the
// lasting tilt left by BreakAnimation, since StartTilt kills the tween before it.
void CarWithAI::AccelerateAnimation() {
    if (animationType == VehicleAnimationType::ACCELERATE) return;
    animationType = VehicleAnimationType::ACCELERATE;
    PlayRandomClip(accelerationSounds);
    StartTilt(-2, true);
}

void CarWithAI::PlayRandomClip(const std::vector<std::shared_ptr<platform::AudioClip>>& clips) {
    if (!audioSource) return;
    // The old clip stops even when there is nothing to replace it, so an acceleration sound does
    // not run on into braking.
    audioSource->Stop();
    // An empty list is a content fault; it leaves the car silent rather than reading past the list.
    if (clips.empty()) return;
    const int pick = platform::Random::Range(0, static_cast<int>(clips.size()));
    audioSource->clip.Reset(clips[static_cast<std::size_t>(pick)].get());
    audioSource->Play();
}

// Plays through effectSource and leaves the clip of audioSource alone, which StopAnimation
// compares with the acceleration sounds.
void CarWithAI::PlayEffect(const std::shared_ptr<platform::AudioClip>& clip) {
    if (effectSource && clip) effectSource->PlayOneShot(*clip);
}

// Tilts the body to `pitch` in 0.1 s and, when `settle` is set, back to level in another 0.1 s.
// The running tween is killed first, so that two tweens do not turn the same node against each
// other.
void CarWithAI::StartTilt(float pitch, bool settle) {
    rotateTween.Kill();
    rotateTween = platform::Tween();
    if (!currentCarSkin || !currentCarSkin->meshRotateParent) return;
    platform::Node& tilted = *currentCarSkin->meshRotateParent;
    // What the settling needs is kept on the car, so the callbacks hold one reference
    // and fit in the callback itself, with no allocation of their own.
    tiltTarget.Reset(&tilted);
    tiltSettles = settle;
    // The tween may finish after the car is gone, so the callback holds a Ref and tests it before
    // use.
    const platform::Ref<CarWithAI> self(this);
    rotateTween = platform::NodeTweens::LocalRotate(tilted, glm::vec3(pitch, 0, 0), 0.1f).OnComplete([self] {
        if (self) self->SettleTilt();
    });
}

void CarWithAI::SettleTilt() {
    rotateTween = platform::Tween();
    // Without settling the pitch stays as it is until the next StartTilt, which is how the nose
    // stays down during braking.
    if (!tiltSettles || !tiltTarget) return;
    const platform::Ref<CarWithAI> self(this);
    rotateTween = platform::NodeTweens::LocalRotate(*tiltTarget, glm::vec3(0, 0, 0), 0.1f).OnComplete([self] {
        if (self) self->rotateTween = platform::Tween();
    });
}

// Tells whether `other` is traffic for `current`, and is not symmetric: it looks from the slot of
// `current` to the slots its roads lead to. A car behind in another slot therefore does not count
// merely for being near.
bool CarWithAI::IsInIntersectionOrForwardRoad(const CarWithAI& current, const CarWithAI& other) {
    const CarSlot* mine = current.CurrentSlot();
    const CarSlot* theirs = other.CurrentSlot();
    if (!mine || !theirs) return false;
    const double otherPercent = other.splineFollower ? other.splineFollower->percent() : 0.0;
    // From an intersection slot, cars with the same intersection number count too, whichever slot
    // they are in, provided they are past the first tenth of their road. Those still at the edge
    // are waiting and do not block.
    if (mine->IsIntersection() && otherPercent > 0.1 && mine->IntersectionNo == theirs->IntersectionNo) return true;
    if (mine == theirs) return true;
    return mine->Forward == theirs || mine->Right == theirs || mine->Left == theirs;
}

bool CarWithAI::IsCloseToStopPoint() const {
    const CarSlot* slot = CurrentSlot();
    if (!IsNextSlotStopForMovingCars() || !slot || slot->IsEnd()) return false;
    const platform::SplinePath* road = CurrentRoad();
    const double percent = splineFollower ? splineFollower->percent() : 0.0;
    // Compares the length of road left with the braking distance: at percent 0.75 on a road 20
    // long, 5 is left.
    return (1.0 - percent) * (road ? road->length() : 0.0) < breakDistance;
}

// Tap response -----------------------------------------------------------------------

void CarWithAI::OnTap() {
    HapticService::GenerateHaptic(platform::HapticPreset::MediumImpact);
    if (CarTutorial::IsCarTutorialActive) {
        const CarTutorial* tutorial = CarTutorial::Instance();
        // During the car tutorial a tap counts only on the car the tutorial is pointing at, and
        // only when it is ready for one. Other taps give the haptic and nothing more.
        if (!tutorial || tutorial->CurrentCar() != this || !CarTutorial::IsReadyToTap) return;
    }
    if (!onCarTappedInTutorial.Empty()) onCarTappedInTutorial.Invoke();
    // Set before the test below, so even a tap on a car that has already reacted renews the
    // window. It must also come before TriggerBehindCar, which measures from it.
    lastTapTime = platform::Time::time();
    if (IsEffectedFromTap()) return;

    if (CrashStreakUI* streak = CrashStreakUI::Instance()) streak->ResetCrash(false);
    if (currentCarSkin) currentCarSkin->SetOutline(platform::Color(1, 0, 0, 1));
    // The same tap means opposite things: a moving car brakes to a halt and may trigger the car
    // behind it, while a standing car is sent off and becomes triggered itself.
    if (CurrentSpeed() != 0) {
        if (onStop) onStop->Raise();
        isTappedForStop = true;
        SetBreaking(true);
        PlayEffect(screechSound);
        TriggerBehindCar();
    } else {
        if (onMove) onMove->Raise();
        isTappedForSpeed = true;
        Move(0.1f);
        PlayEffect(hornSound);
        Trigger();
    }
    if (onTap) onTap->Raise();
    // Reached only by a tap that had an effect, so taps that returned earlier do not use up a
    // move.
    if (UIManager* flow = UIManager::Instance()) flow->UseMove();
}

// A triggered car no longer halts for live traffic or when it enters an intersection slot, and its
// collisions count as crashes.
void CarWithAI::Trigger() {
    platform::Log::Debug("Trigger", this);
    isTriggered = true;
}

void CarWithAI::TriggerBehindCar() {
    // Without a level there is no chain window to be inside.
    const LevelContent* level = LevelContent::Instance();
    // The window starts at the last tap on any car, not at this car's own crash. With a tap at 10
    // s and a TriggerTimePerTap of 2, a crash at 11.5 s still passes the trigger on and one at
    // 12.5 s does not.
    if (!level || platform::Time::time() > lastTapTime + level->TriggerTimePerTap) return;
    platform::Log::Debug("TriggerBehindCar", this);

    CarSlot* slot = CurrentSlot();
    if (!slot) return;
    auto percentOf = [](const CarWithAI& car) { return car.splineFollower ? car.splineFollower->percent() : 0.0; };
    const double mine = percentOf(*this);
    CarWithAI* behind = nullptr;
    double best = 0;
    for (const auto& ref : slot->Vehicles) {
        CarWithAI* car = ref.get();
        if (!car || car == this) continue;
        const double p = percentOf(*car);
        // Looks for the nearest car behind in the same slot, which is the highest percent below
        // this car's own. From 0.6, among cars at 0.2, 0.5 and 0.8, the one at 0.5 is chosen.
        if (p < mine && p > best) {
            best = p;
            behind = car;
        }
    }
    if (!behind) {
        // Percents of different roads are compared as they stand, whatever the lengths.
        for (const auto& before : slot->BeforeSlots) {
            if (!before) continue;
            for (const auto& ref : before->Vehicles) {
                CarWithAI* car = ref.get();
                if (!car || car == this) continue;
                const double p = percentOf(*car);
                // In the slots leading here the car furthest along its road is taken as the
                // nearest, so there is no upper bound from this car's own percent.
                if (p > best) {
                    best = p;
                    behind = car;
                }
            }
        }
    }
    // A standing car or one that has already reacted is left alone, and the search does not go on
    // to the next car.
    if (behind && behind->CurrentSpeed() > 0 && !behind->IsEffectedFromTap()) behind->Trigger();
}

// Exit -------------------------------------------------------------------------------

void CarWithAI::OnTriggerEnter(platform::Collider& other) {
    // Colliders that belong to no car are ignored. What follows treats the pair as a whole: one
    // event scores once, plays one effect and one sound, and wrecks both cars.
    CarWithAI* b = other.CachedComponent<CarWithAI>();
    if (!b) return;
    CarWithAI& a = *this;
    if (a.isCrashLockedFromTutorial || b->isCrashLockedFromTutorial) return;
    // The second car to hear of a first crash finds both wrecked: counted once.
    if (a.IsCrashed && b->IsCrashed) return;
    // At least one of the two must have been tapped, triggered or wrecked. Two untouched cars that
    // brush against each other in normal traffic are not a crash.
    if (!b->isTriggered && !b->isTappedForStop && !b->IsCrashed && !a.isTriggered && !a.IsCrashed &&
        !a.isTappedForStop)
        return;
    // A scene without a generator (a test road network) has no screen test: every
    // crash there is one the player sees.
    LevelGenerator* generator = LevelGenerator::Instance();
    // The crash is dropped only when both cars are off screen; one car in view is enough.
    if (generator && !generator->IsInScreen(b->node().position(), false) &&
        !generator->IsInScreen(a.node().position(), false))
        return;
    platform::Log::Debug("CRASH", this);
    // Read before the crash stops one car and kicks the other: the sound follows how
    // fast the two meet, the effects how fast they close along the line between them.
    const glm::vec3 relative = a.Velocity() - b->Velocity();
    const float closing = platform::Magnitude(relative);
    if (CrashStreakUI* streak = CrashStreakUI::Instance()) streak->AddCrash();
    if (CrashEffects* effects = CrashEffects::Instance()) {
        const glm::vec3 pa = a.node().position(), pb = b->node().position();
        const glm::vec3 between = pb - pa;
        const float apart = platform::Magnitude(between);
        // The part of the relative velocity along the line between the cars. For a relative
        // velocity of (3, 0, 4) and a line along z, `closing` is 5 but `approach` is 4. Cars
        // moving apart give 0, and cars at the same spot have no line, so the full speed is used.
        const float approach = apart <= 1e-5f ? closing : std::max(0.0f, glm::dot(relative, between / apart));
        // Must come before the two Crash calls: afterwards both cars are wrecked, and the last
        // argument could no longer tell a first crash from a hit on a wreck.
        effects->Play((pa + pb) * 0.5f + glm::vec3(0, kCrashEffectHeight, 0), approach, a.IsCrashed || b->IsCrashed);
    }
    a.Crash(*b);
    b->Crash(a);
    a.PlayCrashSound(closing);
}

// A driving car is moved by its follower, so its velocity is the follow speed along its forward. A
// wreck has its follower off and a body that physics moves, so the rigid body is asked instead.
// With neither, the car counts as standing.
glm::vec3 CarWithAI::Velocity() const {
    if (splineFollower && splineFollower->enabled()) return splineFollower->followSpeed * node().forward();
    if (rb && !rb->isKinematic) return rb->velocity();
    return glm::vec3(0);
}

// Counts the thresholds reached and limits the result to the last sound. With thresholds 5 and 10
// and three sounds, a speed of 7 gives 1 and 10 gives 2; with just two sounds, 12 gives 1. Without
// sounds the result is -1, which PlayCrashSound skips.
int CarWithAI::CrashSoundIndex(float closingSpeed) const {
    if (crashSounds.empty()) return -1;
    std::size_t index = 0;
    for (float from : crashSoundSpeeds)
        if (closingSpeed >= from) ++index;
    return static_cast<int>(std::min(index, crashSounds.size() - 1));
}

void CarWithAI::PlayCrashSound(float closingSpeed) {
    const int index = CrashSoundIndex(closingSpeed);
    if (index >= 0) PlayEffect(crashSounds[static_cast<std::size_t>(index)]);
}

void CarWithAI::Crash(CarWithAI& other) { Crash(other.node()); }

void CarWithAI::Crash(platform::Node& other) {
    // The car is wrecked once. Later hits skip this block and reach only the skin, which can take
    // damage on further sides.
    if (!IsCrashed) {
        HapticService::GenerateHaptic(platform::HapticPreset::MediumImpact);
        Stop();
        IsCrashed = true;
        if (splineFollower) splineFollower->setEnabled(false);
        if (rb) {
            // Physics must take over the body before the push, because forces do not move a
            // kinematic body.
            rb->isKinematic = false;
            const glm::vec3 away = node().position() - other.position();
            // Two cars at the same spot have no direction between them, and normalizing a zero
            // vector would give invalid numbers. Such a car gets just the small upward push.
            const glm::vec3 d = platform::Magnitude(away) <= 1e-5f ? glm::vec3(0) : glm::normalize(away);
            rb->AddForce(glm::vec3(0, 0.1f, 0) + 3.0f * d, platform::ForceMode::VelocityChange);
        }
        // A wreck is an obstacle other cars run into.
        if (_collider) _collider->isTrigger = false;
        // Passes the crash on to the car behind while the tap's window is open, which is how one
        // tap can start a chain.
        TriggerBehindCar();
    }
    if (currentCarSkin) currentCarSkin->Crash(other);
}

// The slot must be freed while CurrentSlot still leads to it, or it would go on listing a car that
// is gone. The level hears of the exit before the win check, and the node is destroyed last
// because the steps before still use it.
void CarWithAI::Exit() {
    DebugLine(" Exit");
    if (CarSlot* slot = CurrentSlot()) slot->RemoveCar(*this);
    Stop();
    node().SetActive(false);
    if (LevelContent* level = LevelContent::Instance()) level->OnCarExit();
    if (UIManager* flow = UIManager::Instance()) flow->CheckWin();
    platform::Destroy(&node());
}

// Lifecycle ------------------------------------------------------------------------

void CarWithAI::Awake() {
    // Room for the roads of a whole route, so that changing roads does not allocate,
    // and for the car's tilt tweens: a tilt's end makes the settling one while the
    // tilt itself is still listed.
    slots.reserve(kUsualRouteRoads);
    roads.reserve(kUsualRouteRoads);
    tiltRoom.Hold(2);
    _collider.Reset(GetComponent<platform::BoxCollider>());
    rb.Reset(GetComponent<platform::Rigidbody>());
    if (splineFollower) splineFollower->followSpeed = 0;
    // A car without a default road ends here with empty histories; CurrentSlot and CurrentRoad
    // then give null, which the methods that use them allow for.
    if (!defaultRoad) return;
    SetupDefultRoad(defaultRoad.get());
    // Measured from where the car stands in the scene and kept for Start, which sets the follower
    // to it.
    if (platform::SplinePath* road = CurrentRoad()) nearestPercent = road->Project(node().position(), 0, 1).percent;
}

void CarWithAI::Start() {
    if (splineFollower && CurrentRoad()) {
        splineFollower->spline.Reset(CurrentRoad());
        splineFollower->Rebuild();
        splineFollower->SetPercent(nearestPercent, false);
    }

    CreateBody();
    // The turn arrows are built with the body, not when each first shows.
    if (currentCarSkin)
        for (const auto& arrow : currentCarSkin->directions)
            if (arrow)
                for (CarBodyMesh* piece : arrow->GetComponentsInChildren<CarBodyMesh>(true)) piece->Prepare();
    // Has to follow CreateBody, since the arrows belong to the body and SetSelector does nothing
    // without one.
    SetSelector();

    CarSlot* slot = CurrentSlot();
    if (!slot || !slot->IsIntersection()) return;
    DebugLine(" IsIntersection");
    Intersection* intersection = IntersectionOf(*slot);
    bool mustStop = false;
    // A car that starts on an intersection slot has not come through ChangeRoad, so it reports to
    // the intersection here and may be held from the outset.
    if (intersection) intersection->EnterIntersection(*this, mustStop);
    if (mustStop) {
        DebugLine(" mustStop");
        IsStoppedByIntersection = true;
        Stop();
    }
}

void CarWithAI::Update() {
    DebugLine(" Update start");
    // The road change comes first so that the steering and the look ahead work from the new road.
    // The decision to brake or go must precede UpdateSpeed, which acts on it in the same frame.
    ChangeRoadIfExist();
    UpdateWheels();
    UpdateBreakStopAndMove();
    UpdateSpeed();
    const CarSlot* slot = CurrentSlot();
    const platform::SplinePath* road = CurrentRoad();
    // A speed above zero also proves that there is a follower, so it can be used below without a
    // test. The callback runs in each frame that meets the condition: on a road 20 long, percent
    // 0.85 leaves 3 and calls it, 0.75 leaves 5 and does not.
    if (slot && slot->IsIntersection() && CurrentSpeed() > 0 && OnExitIntersection && road &&
        (1.0 - splineFollower->percent()) * road->length() < 4)
        OnExitIntersection(*this);
#ifndef NDEBUG
    // A car that left the map this frame is off every slot and on its way out.
    if (node().activeInHierarchy() && !node().isDestroyed()) CheckInvariants();
#endif
}

// Checks that a wreck is not driven by its follower, and that a car with a slot is listed exactly
// once, in that slot's own list. Code that edits Vehicles directly must therefore keep
// slotListings in step.
void CarWithAI::CheckInvariants() const {
    CRASHROADS_INVARIANT(!IsCrashed || FollowerOff(), "a crashed car is driving");
    const CarSlot* current = CurrentSlot();
    CRASHROADS_INVARIANT(slotListings == (current ? 1 : 0), "a car is not listed by exactly one slot");
    if (current) {
        const bool listed = std::any_of(current->Vehicles.begin(), current->Vehicles.end(),
                                        [this](const platform::Ref<CarWithAI>& car) { return car.get() == this; });
        CRASHROADS_INVARIANT(listed, "a car is listed by a slot other than its own");
    }
}

void CarWithAI::CreateBody() {
    CustomizationManager* catalogue = CustomizationManager::Instance();
    // Without a catalogue the placeholder stays: a car without a body could not be seen or tapped.
    if (!catalogue) {
        platform::Log::Error(node().name + ": no CustomizationManager supplies car bodies", this);
        return;
    }
    // Only a generated car whose route has no turns may become a truck, with a chance of one in
    // ten. An empty route passes the test too.
    bool truck = false;
    if (IsGenerated && std::all_of(direcitons.begin(), direcitons.end(), [](Direction d) {
            return d == Direction::FORWARD;
        }))
        truck = platform::Random::value() < 0.1f;
    platform::TemplateRef<CarSkin> body = truck ? catalogue->TruckSkin : catalogue->RandomCarSkin();
    CarSkin* created = body && scene() ? body.Instantiate(*scene(), rotateParent.get()) : nullptr;
    if (!created) {
        // An empty template is a content fault; the car still needs rays, arrows and a
        // picture, so it takes another body of the catalogue, else keeps its placeholder.
        platform::Log::Error(node().name + ": its " + (truck ? "truck" : "car") +
                                 " body template is empty; taking another body",
                             this);
        // Cleared because the replacement is an ordinary car body, which must not get the truck's
        // collider below.
        truck = false;
        const std::size_t count = catalogue->carSkins.size();
        const std::size_t first =
            count > 0 ? static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(count))) : 0;
        for (std::size_t i = 0; i < count && !created; ++i) {
            // Starts at a random body and wraps round, so each entry is tried at most once: with
            // four bodies and a start at 3 the order is 3, 0, 1, 2.
            const platform::TemplateRef<CarSkin>& other = catalogue->carSkins[(first + i) % count];
            if (other && scene()) created = other.Instantiate(*scene(), rotateParent.get());
        }
        if (!created) {
            platform::Log::Error(node().name + ": no body of the catalogue can be made; keeping the placeholder", this);
            return;
        }
    }
    if (truck && _collider) {
        _collider->center = {0, 1.6f, -1.35f};
        _collider->size = {2.53f, 3.23f, 10.24f};
    }
    // The placeholder goes only once its replacement exists; the earlier returns leave it in
    // place, so the car stays visible.
    if (currentCarSkin) platform::Destroy(&currentCarSkin->node());
    currentCarSkin.Reset(created);
}

void CarWithAI::AppendLog(std::string_view entry) { logs.Append(entry); }

void CarWithAI::DebugLine(std::string_view suffix) const {
    // The text is put together only when logging is on, which matters because Update passes
    // through here several times a frame.
    if (logOperations) platform::Log::Debug(node().name + std::string(suffix), this);
}

// The slot stores just a number, and the generator's table turns it into the intersection. The
// result can be null, so callers test it before use.
Intersection* CarWithAI::IntersectionOf(const CarSlot& slot) const {
    SlotMapGenerator* generator = SlotMapGenerator::Instance();
    if (!generator) {
        platform::Log::Error(node().name + ": no SlotMapGenerator holds the intersection table", this);
        return nullptr;
    }
    return generator->Find(slot.IntersectionNo);
}
