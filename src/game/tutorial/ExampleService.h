#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "game/tutorial/EightSlideHandTutorial.h"
#include "game/tutorial/HeaderTextTutorial.h"
#include "game/tutorial/SlideHandTutorial.h"
#include "game/tutorial/TapAndHoldHandTutorial.h"
#include "game/tutorial/TapHandTutorial.h"
#include "game/tutorial/TutorialService.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Tarnwell {

/// The demo scene's component: one button per operation shows (or hides) a widget
/// kind with fixed settings. It remembers the last widget of each kind it showed.
class ExampleService : public platform::Component {
public:
    /// The caption of every demo widget that shows one.
    static constexpr const char* kDemoCaption = "Follow the hand";

    /// When empty, the service's Instance, fetched on first use and kept.
    platform::Ref<TutorialService> tutorialService;
    platform::Ref<SlideHandTutorial> slideHandTutorial;
    platform::Ref<TapAndHoldHandTutorial> tapAndHoldHandTutorial;
    platform::Ref<TapHandTutorial> tapHandTutorial;
    platform::Ref<EightSlideHandTutorial> eightSlideHandTutorial;
    platform::Ref<Tarnwell::HeaderTextTutorial> headerTextTutorial;

    void ShowSlideTutorial();
    void HeaderTutorial();
    void HeaderTextTutorial(const std::string& text, glm::vec2 pos);
    void ShowTapAndHoldHandTutorial();
    /// At this component's world position as the main camera shows it.
    void ShowTapAndHoldHandTutorialWhileWorldPos();
    void ShowTapTutorial();
    void ShowEightSlideTutorial();
    void HideSlideTutorial();
    void HideTapAndHoldHandTutorial();
    void HideTapTutorial();
    void HideEightSlideTutorial();

private:
    TutorialService* Service();
};

}  // namespace Tarnwell
