#include "game/vehicles/TrafficController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/flow/UIManager.h"
#include "game/tutorial/CarTutorial.h"
#include "game/vehicles/CarWithAI.h"
#include "game/vehicles/OffScreenIndicator.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Statics.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRaycaster.h"

namespace {
platform::StaticReset reset([] { TrafficController::IsInputsBlocked = false; });

// 2^31: far beyond any level.
constexpr float tapRayLength = 2147483648.0f;
}  // namespace

void TrafficController::Start() {
    if (offScreenIndicator) offScreenIndicator->Hide();
    if (missMarker) missMarker->node().SetActive(false);
}

bool TrafficController::ScreenRect(const CarWithAI& car, glm::vec2& low, glm::vec2& high) {
    const platform::Camera* camera = platform::Camera::main();
    if (!camera) return false;
    const platform::BoxCollider* box = car._collider.get();
    const glm::vec3 centre = box ? box->center : glm::vec3(0);
    const glm::vec3 half = box ? box->size * 0.5f : glm::vec3(0);
    low = glm::vec2(std::numeric_limits<float>::max());
    high = glm::vec2(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local = centre + glm::vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                                   corner & 4 ? half.z : -half.z);
        const glm::vec3 screen = camera->WorldToScreenPoint(car.node().TransformPoint(local));
        if (screen.z <= 0) return false;
        low = glm::min(low, glm::vec2(screen));
        high = glm::max(high, glm::vec2(screen));
    }
    return true;
}

float TrafficController::ScreenDistance(const CarWithAI& car, glm::vec2 point) {
    glm::vec2 low, high;
    if (!ScreenRect(car, low, high)) return -1;
    const glm::vec2 outside = glm::max(glm::max(low - point, point - high), glm::vec2(0));
    return std::sqrt(outside.x * outside.x + outside.y * outside.y);
}

CarWithAI* TrafficController::CarAt(glm::vec2 point) const {
    const platform::Camera* camera = platform::Camera::main();
    if (!camera) return nullptr;
    const platform::Ray ray = camera->ScreenPointToRay(point);
    platform::RaycastHit hit;
    if (platform::Physics::Raycast(ray.origin, ray.direction, tapRayLength, static_cast<std::uint32_t>(vehicleMask), hit)) {
        // Whatever the ray meets first decides, as a finger on glass would.
        return hit.GetComponent<CarWithAI>();
    }
    // Small cars on wide levels: the nearest one within a finger's reach.
    const platform::Scene* active = scene();
    if (!active) return nullptr;
    const float reach = tapReach * static_cast<float>(platform::Screen::width());
    CarWithAI* nearest = nullptr;
    float best = reach;
    for (CarWithAI* car : active->FindObjectsOfType<CarWithAI>()) {
        const float distance = ScreenDistance(*car, point);
        if (distance < 0 || distance > best) continue;
        // Ties go to the first found, so the choice does not depend on float noise.
        if (nearest && distance == best) continue;
        best = distance;
        nearest = car;
    }
    return nearest;
}

void TrafficController::Update() {
    if (IsInputsBlocked) {
        tappedCar.Reset();
        return;
    }
    UIManager* flow = UIManager::Instance();
    // An undo plays the level's taps again, each in its own frame, and no other.
    if (flow && flow->IsReplayingMoves()) {
        if (CarWithAI* car = flow->DueReplayedMove()) car->OnTap();
        return;
    }
    if (!platform::Input::PointerPressed()) return;
    // Without a game flow controller no moves are known: nothing to spend.
    if (!flow || flow->MoveCount <= 0) return;
    const glm::vec2 point = platform::Input::pointerPosition();
    // A press that clicked a button (undo, pause, a panel's RESUME) was the button's, not a car's.
    if (platform::Input::PointerPressTaken()) return;
    if (const platform::Scene* active = scene(); active && platform::UiRaycaster::Raycast(*active, point).button) return;
    // Cars are tapped in the play area only: a wider screen shows more of the city, but
    // what a player can reach stays that of the 9:16 game on every device.
    if (!platform::Screen::layout().InBox(point)) return;
    // The tutorial's hand lies over the car it points at: a tap on the picture is the car's.
    CarWithAI* car = CarTutorial::CarUnderHand(point);
    if (!car) car = CarAt(point);
    const bool tutorialWaits = CarTutorial::IsCarTutorialActive && CarTutorial::IsReadyToTap;
    if (!car) {
        ShowMiss(point);
    } else {
        const std::int32_t movesBefore = flow->MoveCount;
        car->OnTap();
        // Only a tap the car accepted (it spent a move) is one an undo can take back.
        if (flow->MoveCount < movesBefore) flow->RecordMove(*car);
    }
    // Still frozen: the tap missed the car the tutorial asks for, so its hand shows where to tap.
    if (tutorialWaits && CarTutorial::IsReadyToTap)
        if (CarTutorial* tutorial = CarTutorial::Instance()) tutorial->PointAgain();
}

void TrafficController::ShowMiss(glm::vec2 point) {
    platform::Image* marker = missMarker.get();
    if (!marker) return;
    missFade.Kill();
    marker->node().SetActive(true);
    marker->node().setPosition({point.x, point.y, 0});
    platform::Color colour = marker->color;
    colour.a = 1;
    marker->color = colour;
    platform::Ref<platform::Image> shown(marker);
    missFade = platform::Tweens::To<float>(
                   [shown] { return shown ? shown->color.a : 0.0f; },
                   [shown](float alpha) {
                       if (shown) shown->color.a = alpha;
                   },
                   0.0f, missFadeSeconds)
                   .SetUpdate(true)
                   .SetTarget(*this)
                   .OnComplete([shown] {
                       if (shown) shown->node().SetActive(false);
                   });
}
