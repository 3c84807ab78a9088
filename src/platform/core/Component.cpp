/*
 * Lets components drop out of frame phases they don't use and switches them on and off. An
 * inherited default hook reports its phase through LeavePhase on its first call.
 */
#include "platform/core/Component.h"

#include "platform/core/Scene.h"

namespace platform {

Component::~Component() { ClearHandle(); }

void Component::Update() { LeavePhase(UpdatePhase); }
void Component::FixedUpdate() { LeavePhase(FixedPhase); }
void Component::LateUpdate() { LeavePhase(LatePhase); }

void Component::LeavePhase(Phase phase) {
    emptyPhases = static_cast<std::uint8_t>(emptyPhases | (1u << phase));
    if (Scene* s = scene()) s->PhaseUnused(*this, phase);
}

Scene* Component::scene() const { return owner ? owner->scene() : nullptr; }

const std::string& Component::name() const { return owner->name; }

void Component::setEnabled(bool value) {
    if (enabledFlag == value) return;
    enabledFlag = value;
    Scene* scene = owner ? owner->scene() : nullptr;
    // Here only the flag changes; no hook runs.
    if (!scene || !owner->activeInHierarchy() || destroyed) return;
    if (value) {
        scene->Activate(*this);
    } else if (isOn) {
        // Cleared first, so OnDisable already sees isActiveAndEnabled() as false.
        isOn = false;
        OnDisable();
    }
}

}  // namespace platform
