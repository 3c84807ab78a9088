#pragma once

#include "game/services/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Statics.h"

/// Base of scene components meant to exist once per type, reached through
/// `T::Instance()`. The first one created wins; a later duplicate destroys its node.
template <class T>
class MonoSingleton : public platform::Component {
public:
    /// When true, the registered instance's node survives scene changes.
    bool isDontDestroyOnLoad = false;

    /// The registered instance; while none is registered (or it was destroyed),
    /// the first active T in the scene, which is then registered.
    static T* Instance() {
        RegisterReset();
        return SceneInstance(instance);
    }

    void Awake() override {
        RegisterReset();
        T* self = static_cast<T*>(this);
        if (instance && instance.get() != self) {
            platform::Destroy(&node());
            return;
        }
        instance = self;
        if (isDontDestroyOnLoad) node().dontDestroyOnLoad = true;
    }

private:
    static void RegisterReset() {
        static platform::StaticReset reset([] { instance.Reset(); });
    }
    static inline platform::Ref<T> instance;
};
