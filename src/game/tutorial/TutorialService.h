#pragma once

#include <vector>

#include "game/services/MonoSingleton.h"
#include "game/tutorial/BaseHandTutorial.h"
#include "platform/content/TemplateRef.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"

namespace platform {
class Canvas;
class Image;
}  // namespace platform

namespace Tarnwell {

/// The scene's one source of hand tutorial widgets: clones the template of a
/// requested kind onto the tutorial canvas, above everything else there, and fades
/// a dimming overlay in and out. It owns nothing it creates.
class TutorialService : public MonoSingleton<TutorialService> {
public:
    /// One template per widget kind; the first of a kind is used.
    std::vector<platform::TemplateRef<BaseHandTutorial>> handTutorialPrefabs;
    /// Full-screen dimming overlay.
    platform::Ref<platform::Image> overlayImage;
    /// Where widgets are created; when empty, the canvas on the service's own node.
    platform::Ref<platform::Canvas> canvas;

    /// A new widget of kind T, configured by the caller and shown with Appear();
    /// null, with an error, when no template is of that kind.
    template <class T>
    T* Create() {
        for (const auto& prefab : handTutorialPrefabs)
            if (dynamic_cast<T*>(prefab.get())) return dynamic_cast<T*>(Clone(prefab));
        platform::Log::Error("Tutorial prefab is missing!", this);
        return nullptr;
    }

    /// Fades the overlay in to half alpha on real time, from alpha 0.
    void EnableTutorialOverlay();
    /// Fades the overlay out on real time, then switches it off; nothing when off.
    void DisableTutorialOverlay();

    platform::Canvas* Canvas();

private:
    /// Copies the template under the canvas, keeping its local layout, last among
    /// its siblings so that it draws above them.
    BaseHandTutorial* Clone(const platform::TemplateRef<BaseHandTutorial>& prefab);
};

}  // namespace Tarnwell
