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
    /// Read from content and kept, but it changes nothing: the game runs in one
    /// scene for its whole life and never loads another, so there is no scene change
    /// for a node to survive. (Nodes carried no such mark: nothing would read it.)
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
    }

private:
    static void RegisterReset() {
        static platform::StaticReset reset([] { instance.Reset(); });
    }
    static inline platform::Ref<T> instance;
};
