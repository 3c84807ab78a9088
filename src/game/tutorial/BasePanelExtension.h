#pragma once

#include "game/tutorial/IPanelExtension.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Tarnwell {

/// Base of concrete panel extensions: holds the owning panel, the extension's
/// widgets and its flags. Its delays and durations read 0 unless a concrete
/// extension supplies them.
class BasePanelExtension : public platform::Component, public IPanelExtension {
public:
    IPanel* Panel() const override { return panel.get(); }
    platform::CanvasGroup* canvasGroup() const override { return canvasGroupComponent.get(); }
    platform::RectTransform* rectTransform() const override { return rectTransformComponent.get(); }
    int InstanceID() const override { return GetInstanceID(); }
    bool IsInitialized() const override { return isInitialized; }
    bool IsAppearing() const override { return isAppearing; }
    bool IsDisappearing() const override { return isDisappearing; }
    float AppearDuration() const override { return 0; }
    float DisappearDuration() const override { return 0; }
    float AppearDelay() const override { return 0; }
    float DisappearDelay() const override { return 0; }

protected:
    platform::Ref<IPanel> panel;
    platform::Ref<platform::CanvasGroup> canvasGroupComponent;
    platform::Ref<platform::RectTransform> rectTransformComponent;
    bool isInitialized = false;
    bool isAppearing = false;
    bool isDisappearing = false;
};

}  // namespace Tarnwell
