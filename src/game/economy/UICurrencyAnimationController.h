#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

class CurrencyData;

/// Flies currency icons across the screen: a burst pops up around a start point,
/// the icons fly one after another to the counter, shrink there, and once the last
/// has arrived the caller's callback runs. Screen space throughout (pixels, origin
/// bottom-left), on real time so a frozen game does not hold the reward back.
class UICurrencyAnimationController : public platform::Component {
public:
    /// The interface node the icons are created under.
    platform::Ref<platform::Node> currencyParent;
    /// The template icon copied for every flying icon.
    platform::Ref<platform::Image> currencyImage;

    /// The registered controller, or null.
    static UICurrencyAnimationController* Instance();

    /// Flies `count` icons of the currency's picture to the icon of the first
    /// currency counter in the scene. Returns the animation's routine handle.
    platform::RoutineHandle FlowAnimation(CurrencyData& currencyData, glm::vec2 startPosition, int count, float radius,
                                          float duration, std::function<void()> callback);
    /// Flies `count` icons showing `sprite` from `startPosition` to `endPosition`.
    platform::RoutineHandle FlowAnimation(glm::vec2 startPosition, glm::vec2 endPosition,
                                          std::shared_ptr<platform::Sprite> sprite, int count, float radius,
                                          float duration, std::function<void()> callback);
    /// Copies of the template at random points within `radius` of the start, scaled to nothing.
    std::vector<platform::Ref<platform::Image>> CreateImages(glm::vec2 startPosition,
                                                             std::shared_ptr<platform::Sprite> sprite, int count,
                                                             float radius);
    /// Starts one icon every duration / count seconds; the last icon's end cleans up.
    platform::Routine CurrencyAnimation(std::vector<platform::Ref<platform::Image>> currencies,
                                        glm::vec2 targetPosition, float duration, std::function<void()> callback);
    /// Destroys the icons, last first, then calls `callback` when there is one.
    void FinishAnimation(const std::vector<platform::Ref<platform::Image>>& currencies,
                         const std::function<void()>& callback);

    void Awake() override;

    /// Seconds an icon takes to pop up, to fly and to shrink away.
    static constexpr float popDuration = 0.2f;
    static constexpr float flyDuration = 0.3f;
    static constexpr float shrinkDuration = 0.2f;
};
