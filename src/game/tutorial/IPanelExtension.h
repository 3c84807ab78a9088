#pragma once

#include <optional>

namespace platform {
class CanvasGroup;
class RectTransform;
}  // namespace platform

namespace Tarnwell {

class IPanel;

/// An add-on that appears and disappears together with its panel. It keeps
/// IsAppearing (IsDisappearing) true from its Appear (Disappear) call until its
/// animation has finished: the panel waits on these flags.
class IPanelExtension {
public:
    virtual ~IPanelExtension() = default;

    virtual IPanel* Panel() const = 0;
    virtual platform::CanvasGroup* canvasGroup() const = 0;
    virtual platform::RectTransform* rectTransform() const = 0;
    virtual int InstanceID() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsAppearing() const = 0;
    virtual bool IsDisappearing() const = 0;
    virtual float AppearDuration() const = 0;
    virtual float DisappearDuration() const = 0;
    virtual float AppearDelay() const = 0;
    virtual float DisappearDelay() const = 0;
    virtual void Initialize(IPanel* iPanel) = 0;
    virtual void Appear(std::optional<float> delay, std::optional<float> duration) = 0;
    virtual void Disappear(std::optional<float> delay, std::optional<float> duration) = 0;
};

}  // namespace Tarnwell
