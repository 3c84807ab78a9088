#pragma once

#include <optional>
#include <vector>

#include "game/tutorial/IPanel.h"
#include "game/tutorial/IPanelExtension.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

namespace Tarnwell {

class BasePanelExtension;

/// A panel on a UI node. It animates nothing itself: it runs its hooks, callbacks,
/// flags, nested panels and extensions in order across frames, and subclasses
/// animate in the hooks.
class BasePanel : public platform::Component, public virtual IPanel {
public:
    /// Nested panels that appear and disappear with this one.
    std::vector<platform::Ref<BasePanel>> panels;
    /// Extensions added to those found on the node.
    std::vector<platform::Ref<BasePanelExtension>> extensions;
    /// Initialisation moves the panel's anchored position to (0, 0).
    bool centerOnCamera = false;

    bool IsInitialized() const override { return isInitialized; }
    bool IsVisible() const override { return isVisible; }
    bool IsAppearing() const override { return isAppearing; }
    bool IsDisappearing() const override { return isDisappearing; }
    platform::Canvas* canvas() const override { return canvasComponent.get(); }
    platform::CanvasGroup* canvasGroup() const override { return canvasGroupComponent.get(); }
    platform::RectTransform* rectTransform() const override { return rectTransformComponent.get(); }
    const std::vector<platform::Ref<IPanel>>& Panels() const override { return runtimePanels; }
    const std::vector<platform::Ref<IPanelExtension>>& Extensions() const override { return runtimeExtensions; }
    Callback& OnPreAppear() override { return onPreAppear; }
    Callback& OnPostAppear() override { return onPostAppear; }
    Callback& OnPreDisappear() override { return onPreDisappear; }
    Callback& OnPostDisappear() override { return onPostDisappear; }

    void Appear() final { Appear(std::nullopt, std::nullopt); }
    void Appear(float duration) final { Appear(std::nullopt, duration); }
    /// Ignored while appearing; otherwise starts the appear routine, even on a
    /// visible or disappearing panel.
    void Appear(std::optional<float> delay, std::optional<float> duration) final;
    void Disappear() final { Disappear(std::nullopt, std::nullopt); }
    void Disappear(float duration) final { Disappear(std::nullopt, duration); }
    void Disappear(std::optional<float> delay, std::optional<float> duration) final;
    void AppearDelayed(float delay) { Appear(delay, std::nullopt); }
    void DisappearDelayed(float delay) { Disappear(delay, std::nullopt); }
    void SetActive(bool isActive) final;
    void SetInteractable(bool isInteractable) final;
    void SetCanvasState(bool isEnabled);
    void SetBlocksRaycasts(bool blocksRaycasts);

    /// The creation hook: runs the initialisation once.
    void Awake() override;
    /// The destruction hook; empty here.
    void OnDestroy() override {}

protected:
    /// The subclass's part of the initialisation.
    virtual void Initialize() {}
    virtual void PreAppear() {}
    virtual void PostAppear() {}
    virtual void PreDisappear() {}
    virtual void PostDisappear() {}
    /// Run between the first frame and the wait for children; one frame here.
    virtual platform::Routine CRDisappearProgress();
    virtual platform::Routine CRAppearProgress();

    std::vector<platform::Ref<IPanel>> runtimePanels;
    std::vector<platform::Ref<IPanelExtension>> runtimeExtensions;
    bool isInitialized = false;
    bool isVisible = false;
    bool isAppearing = false;
    bool isDisappearing = false;
    platform::Ref<platform::Canvas> canvasComponent;
    platform::Ref<platform::CanvasGroup> canvasGroupComponent;
    platform::Ref<platform::RectTransform> rectTransformComponent;

private:
    void InitializePanel();
    platform::Routine CRAppear(std::optional<float> delay, std::optional<float> duration);
    platform::Routine CRDisappear(std::optional<float> delay, std::optional<float> duration);
    bool AnyExtension(bool (IPanelExtension::*flag)() const) const;
    bool AnyPanel(bool (IPanel::*flag)() const) const;

    Callback onPreAppear, onPostAppear, onPreDisappear, onPostDisappear;
};

}  // namespace Tarnwell
