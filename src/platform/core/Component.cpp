#include "platform/core/Component.h"

#include "platform/core/Scene.h"

namespace platform {

Component::~Component() { ClearHandle(); }

Scene* Component::scene() const { return owner ? owner->scene() : nullptr; }

const std::string& Component::name() const { return owner->name; }

void Component::setEnabled(bool value) {
    if (enabledFlag == value) return;
    enabledFlag = value;
    Scene* scene = owner ? owner->scene() : nullptr;
    if (!scene || !owner->activeInHierarchy() || destroyed) return;
    if (value) {
        scene->Activate(*this);
    } else if (isOn) {
        isOn = false;
        OnDisable();
    }
}

}  // namespace platform
