#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

/// The lookup behind the scene singletons' Instance(): the registered instance, or,
/// while none is registered (or it was destroyed), the first active T in the active
/// scene, which is then registered. Null when there is neither.
template <class T>
T* SceneInstance(platform::Ref<T>& registered) {
    if (!registered) {
        platform::Scene* scene = platform::Scene::Active();
        registered.Reset(scene ? scene->FindFirstObjectOfType<T>() : nullptr);
    }
    return registered.get();
}
