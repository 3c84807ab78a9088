#include "game/vehicles/TrafficController.h"

#include "game/flow/UIManager.h"
#include "game/vehicles/CarWithAI.h"
#include "game/vehicles/OffScreenIndicator.h"
#include "platform/core/Statics.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace {
platform::StaticReset reset([] { TrafficController::IsInputsBlocked = false; });

// 2^31: far beyond any level.
constexpr float tapRayLength = 2147483648.0f;
}  // namespace

void TrafficController::Start() {
    if (offScreenIndicator) offScreenIndicator->Hide();
}

void TrafficController::Update() {
    if (IsInputsBlocked) {
        tappedCar.Reset();
        return;
    }
    if (!platform::Input::PointerPressed()) return;
    // Without a game flow controller no moves are known: nothing to spend.
    const UIManager* flow = UIManager::Instance();
    if (!flow || flow->MoveCount <= 0) return;
    const platform::Camera* camera = platform::Camera::main();
    if (!camera) return;
    const platform::Ray ray = camera->ScreenPointToRay(platform::Input::pointerPosition());
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(ray.origin, ray.direction, tapRayLength, static_cast<std::uint32_t>(vehicleMask), hit)) return;
    const platform::Node* hitNode = hit.node();
    if (CarWithAI* car = hitNode ? hitNode->GetComponent<CarWithAI>() : nullptr) car->OnTap();
}
