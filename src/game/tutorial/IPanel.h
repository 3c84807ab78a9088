#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Ref.h"

namespace platform {
class Canvas;
class CanvasGroup;
class RectTransform;
}  // namespace platform

namespace Tarnwell {

class IPanelExtension;

/// An interface panel that appears and disappears with its nested panels and
/// extensions, reporting its progress through four flags and four callbacks.
/// A delay or duration left out is handed on as absent.
class IPanel {
public:
    using Callback = std::function<void()>;
    virtual ~IPanel() = default;

    virtual bool IsInitialized() const = 0;
    virtual bool IsVisible() const = 0;
    virtual bool IsAppearing() const = 0;
    virtual bool IsDisappearing() const = 0;
    /// May be null.
    virtual platform::Canvas* canvas() const = 0;
    /// May be null.
    virtual platform::CanvasGroup* canvasGroup() const = 0;
    virtual platform::RectTransform* rectTransform() const = 0;
    virtual const std::vector<platform::Ref<IPanel>>& Panels() const = 0;
    virtual const std::vector<platform::Ref<IPanelExtension>>& Extensions() const = 0;
    /// Read or assign; an empty callback is not invoked.
    virtual Callback& OnPreAppear() = 0;
    virtual Callback& OnPostAppear() = 0;
    virtual Callback& OnPreDisappear() = 0;
    virtual Callback& OnPostDisappear() = 0;

    virtual void Appear() = 0;
    virtual void Appear(float duration) = 0;
    virtual void Appear(std::optional<float> delay, std::optional<float> duration) = 0;
    virtual void Disappear() = 0;
    virtual void Disappear(float duration) = 0;
    virtual void Disappear(std::optional<float> delay, std::optional<float> duration) = 0;
    virtual void SetActive(bool isActive) = 0;
    virtual void SetInteractable(bool isInteractible) = 0;
};

}  // namespace Tarnwell
