#include "game/vehicles/CarWithAI.h"

#include <algorithm>
#include <limits>

#include "game/road/CarSlot.h"
#include "game/road/Intersection.h"
#include "game/road/SlotMapGenerator.h"
#include "game/economy/CustomizationManager.h"
#include "game/vehicles/CarSkin.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"
#include "platform/math/VectorMath.h"
#include "platform/physics/Physics.h"

float CarWithAI::lastTapTime = -1;

namespace {

platform::StaticReset resetLastTapTime([] { CarWithAI::lastTapTime = -1; });

}  // namespace

// Properties -------------------------------------------------------------------

CarSlot* CarWithAI::DefaultSlot() const { return CarSlot::OwnerOf(defaultRoad.get()); }

CarSlot* CarWithAI::CurrentSlot() const { return slots.empty() ? nullptr : slots.back().get(); }

CarSlot* CarWithAI::BeforeSlot() const { return slots.size() < 2 ? nullptr : slots[slots.size() - 2].get(); }

platform::SplinePath* CarWithAI::CurrentRoad() const { return roads.empty() ? nullptr : roads.back().get(); }

platform::SplinePath* CarWithAI::BeforeRoad() const {
    return roads.size() < 2 ? nullptr : roads[roads.size() - 2].get();
}

CarSlot* CarWithAI::NextSlot() const {
    const CarSlot* slot = CurrentSlot();
    return slot ? slot->GetSlotOfRoad(CurrentRoad()) : nullptr;
}

platform::SplinePath* CarWithAI::NextRoad() const {
    const CarSlot* next = NextSlot();
    return next ? next->GetRoad(GetCurrentDirection(0)) : nullptr;
}

bool CarWithAI::IsAtHaltingPoint() const {
    const CarSlot* slot = CurrentSlot();
    return slot && slot->IsIntersection() && splineFollower && splineFollower->percent() < 0.1;
}

// Route and roads ----------------------------------------------------------------

Direction CarWithAI::GetCurrentDirection(int offset) const {
    const int i = currentDirectionIndex + offset;
    if (i >= 0 && i < static_cast<int>(direcitons.size())) return direcitons[static_cast<std::size_t>(i)];
    return Direction::FORWARD;
}

void CarWithAI::SetupDefultRoad(platform::SplinePath* road) {
    if (CarSlot* current = CurrentSlot()) {
        auto& list = current->Vehicles;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == this) {
                list.erase(it);
                break;
            }
    }
    roads.clear();
    slots.clear();
    defaultRoad.Reset(road);
    CarSlot* owner = CarSlot::OwnerOf(road);
    roads.emplace_back(road);
    slots.emplace_back(owner);
    if (owner) owner->AddCar(*this);
}

void CarWithAI::ChangeRoadIfExist() {
    if (!splineFollower) return;
    if (splineFollower->followSpeed > 0 && splineFollower->percent() >= 1) {
        ChangeRoad();
        return;
    }
    lastPercent = splineFollower->percent();
}

void CarWithAI::ChangeRoad() {
    CarSlot* next = NextSlot();
    // A road without a next slot is a content fault; leaving the map beats a crash.
    const bool routeUsedUp = currentDirectionIndex >= static_cast<int>(direcitons.size());
    if (!next || next->IsEnd() || (routeUsedUp && next->IsIntersection()) || !next->IsInScreen) {
        Exit();
        return;
    }

    CarSlot* leaving = CurrentSlot();
    // A turn is consumed only when the slot has the road the route asked for; leaving
    // by a fallback road keeps it for the next intersection slot.
    if (leaving && leaving->IsIntersection() && leaving->Roads[DirectionIndex(GetCurrentDirection(0))]) {
        ++currentDirectionIndex;
        SetSelector();
    }

    platform::SplinePath* nextRoad = next->GetRoad(GetCurrentDirection(0));
    slots.emplace_back(next);
    roads.emplace_back(nextRoad);

    if (CarSlot* before = BeforeSlot()) before->RemoveCar(*this);
    next->AddCar(*this);

    // Carry over the distance driven past the old road's end within this frame.
    const double driven = static_cast<double>(splineFollower->followSpeed) * platform::Time::deltaTime();
    const platform::SplinePath* beforeRoad = BeforeRoad();
    const double rest = (1.0 - lastPercent) * (beforeRoad ? beforeRoad->length() : 0.0);
    const double newLength = nextRoad ? nextRoad->length() : 0.0;
    const double percent = newLength > 0 ? (driven - rest) / newLength : 0.0;
    splineFollower->spline.Reset(nextRoad);
    splineFollower->Rebuild();
    splineFollower->SetPercent(percent, false);

    if (next->IsIntersection()) {
        logs.emplace_back("AddToQueue");
        Intersection* intersection = IntersectionOf(*next);
        bool mustStop = false;
        if (intersection) intersection->EnterIntersection(*this, mustStop);
        if (mustStop && !isTriggered) {
            IsStoppedByIntersection = true;
            Stop();
        }
    }
}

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
    float hue = platform::Random::Range(0.0f, 0.7222222f);
    if (hue > 0.19444445f) hue += 0.2777778f;
    const float saturation = platform::Random::Range(minSaturation, maxSaturation);
    const float value = platform::Random::Range(minValue, maxValue);
    return platform::Color::HSVToRGB(hue, saturation, value);
}

// Driving control and exit ---------------------------------------------------------

void CarWithAI::Move(float baseSpeed) {
    (void)baseSpeed;
    logs.emplace_back("Move");
    // Releasing the hold and resuming speed land with driving control.
}

void CarWithAI::Stop() {
    logs.emplace_back("Stop");
    DebugLine(" Stop");
    if (splineFollower) splineFollower->followSpeed = 0;
    // Switching the brakes off and the stop tilt land with driving control.
}

void CarWithAI::Exit() {
    // Leaving the map (off the slot, counted with the level, destroyed) lands with
    // crashes and exit.
}

// Lifecycle ------------------------------------------------------------------------

void CarWithAI::Awake() {
    _collider.Reset(GetComponent<platform::BoxCollider>());
    rb.Reset(GetComponent<platform::Rigidbody>());
    if (splineFollower) splineFollower->followSpeed = 0;
    if (!defaultRoad) return;
    SetupDefultRoad(defaultRoad.get());
    if (platform::SplinePath* road = CurrentRoad()) nearestPercent = road->Project(node().position(), 0, 1).percent;
}

void CarWithAI::Start() {
    if (splineFollower && CurrentRoad()) {
        splineFollower->spline.Reset(CurrentRoad());
        splineFollower->Rebuild();
        splineFollower->SetPercent(nearestPercent, false);
    }

    CreateBody();
    SetSelector();

    CarSlot* slot = CurrentSlot();
    if (!slot || !slot->IsIntersection()) return;
    DebugLine(" IsIntersection");
    Intersection* intersection = IntersectionOf(*slot);
    bool mustStop = false;
    if (intersection) intersection->EnterIntersection(*this, mustStop);
    if (mustStop) {
        DebugLine(" mustStop");
        IsStoppedByIntersection = true;
        Stop();
    }
}

void CarWithAI::CreateBody() {
    CustomizationManager* catalogue = CustomizationManager::Instance();
    // Without a catalogue the placeholder stays: a car without a body could not be seen or tapped.
    if (!catalogue) {
        platform::Log::Error(node().name + ": no CustomizationManager supplies car bodies", this);
        return;
    }
    if (currentCarSkin) platform::Destroy(&currentCarSkin->node());
    currentCarSkin.Reset();

    bool truck = false;
    if (IsGenerated && std::all_of(direcitons.begin(), direcitons.end(), [](Direction d) {
            return d == Direction::FORWARD;
        }))
        truck = platform::Random::value() < 0.1f;
    platform::TemplateRef<CarSkin> body;
    if (truck) {
        if (_collider) {
            _collider->center = {0, 1.6f, -1.35f};
            _collider->size = {2.53f, 3.23f, 10.24f};
        }
        body = catalogue->TruckSkin;
    } else {
        body = catalogue->RandomCarSkin();
    }
    if (body && scene()) currentCarSkin.Reset(body.Instantiate(*scene(), rotateParent.get()));
}

void CarWithAI::DebugLine(std::string_view suffix) const {
    if (logOperations) platform::Log::Info(node().name + std::string(suffix), this);
}

Intersection* CarWithAI::IntersectionOf(const CarSlot& slot) const {
    SlotMapGenerator* generator = SlotMapGenerator::Instance();
    if (!generator) {
        platform::Log::Error(node().name + ": no SlotMapGenerator holds the intersection table", this);
        return nullptr;
    }
    return generator->Find(slot.IntersectionNo);
}
