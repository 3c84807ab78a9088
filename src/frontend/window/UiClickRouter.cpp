#include "frontend/window/UiClickRouter.h"

#include "platform/input/Input.h"
#include "platform/ui/UiRaycaster.h"

namespace frontend {

platform::Button* UiClickRouter::Route(const platform::Scene& scene) {
    if (!platform::Input::PointerPressed()) return nullptr;
    return platform::UiRaycaster::Click(scene, platform::Input::pointerPosition());
}

}  // namespace frontend
