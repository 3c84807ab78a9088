/*
 * Runs a light's red and green phases and shows them on its sign and floor marking. Awake loads
 * the countdown, Start hands the light to its slot, and each Update turns the sign and advances
 * the phase; UpdateInEditMode repaints without touching the countdown.
 */
#include "game/hazards/TrafficLight.h"

#include <string>

#include "game/road/CarSlot.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/math/Color.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
const platform::Color kRed(1, 0, 0, 1);
const platform::Color kGreen(0, 1, 0, 1);
}  // namespace

// Left at 0, counter would make the first UpdateLight flip the starting colour at once.
void TrafficLight::Awake() { counter = timeCooldown; }

void TrafficLight::Start() {
    FindCamera();
    if (!slot) {
        if (canvasTransform) canvasTransform->SetActive(false);
        ApplyFloorMaterial();
        return;
    }
    slot->SetTrafficLight(this);
}

void TrafficLight::Update() {
    if (!slot) return;
    FaceCamera();
    UpdateLight();
}

void TrafficLight::UpdateLight() {
    counter -= platform::Time::deltaTime();
    if (counter <= 0) {
        // The overshoot is dropped: a long frame switches once and starts a full phase.
        counter = timeCooldown;
        IsGreen = !IsGreen;
    }
    // Truncating and adding one keeps a running phase from reading 0: 9.4 s left shows 10, 0.4 s
    // shows 1.
    if (text) text->text = std::to_string(static_cast<int>(counter) + 1);
    // With 2.5 s left of 10 the fill is 0.25; a zero timeCooldown skips the division.
    if (fillImage) fillImage->setFillAmount(timeCooldown != 0 ? counter / timeCooldown : 0.0f);
    if (colorImage) colorImage->color = IsGreen ? kGreen : kRed;
    ApplyFloorMaterial();
}

void TrafficLight::UpdateInEditMode() {
    FindCamera();
    FaceCamera();
    ApplyFloorMaterial();
    if (colorImage) colorImage->color = IsGreen ? kGreen : kRed;
}

void TrafficLight::FindCamera() {
    platform::Camera* main = platform::Camera::main();
    cam.Reset(main ? &main->node() : nullptr);
}

void TrafficLight::FaceCamera() {
    if (!canvasTransform || !cam) return;
    canvasTransform->LookAt(cam->position(), cam->up());
}

void TrafficLight::ApplyFloorMaterial() {
    if (!floorMeshRenderer) return;
    floorMeshRenderer->setSharedMaterial(IsGreen ? greenMat.get() : redMat.get());
}
