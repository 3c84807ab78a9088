#pragma once

#include <string>

#include "game/tutorial/HeaderTextTutorial.h"
#include "game/tutorial/TutorialService.h"
#include "platform/core/CallbackList.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

/// A scripted two-phase level tutorial: a header banner with the first text, on a
/// trigger the second text (the mid phase), on a further trigger the end. Start,
/// mid phase and end are called by the level's content (event listeners, buttons);
/// the order start, mid, end is enforced and each step happens at most once. The
/// end of a level hides what is on screen.
class BaseTutorial : public platform::Component {
public:
    std::string text1;
    std::string text2;
    /// The banner shown now; it destroys itself after disappearing.
    platform::Ref<Tarnwell::HeaderTextTutorial> headerTextTutorial;
    /// When empty, the service's Instance, fetched on first use and kept.
    platform::Ref<Tarnwell::TutorialService> tutorialService;
    /// 0 first phase, 1 mid phase, 2 ended.
    int state = 0;

    /// Shows the first text; no guard, so a second call shows another banner.
    virtual void StartTutorial();
    /// Only in state 0: the first banner leaves and the second text shows.
    virtual void StartMidPhase();
    /// Only in state 1: the banner leaves.
    virtual void EndTutorial();
    /// Hides what is on screen; the state stays.
    virtual void OnExit();

    void StartText1();
    void StartText2();

    /// A phase text as shown: a typed backslash-n becomes a line break, then every
    /// "i" becomes "I".
    static std::string DisplayText(const std::string& text);

    /// Subscribes OnExit to the level-end callbacks.
    void Awake() override;
    /// Unsubscribes, then hides what is on screen.
    void OnDestroy() override;

protected:
    Tarnwell::TutorialService* Service();
    /// Makes the current banner disappear, if there is one.
    void HideBanner();

private:
    void ShowBanner(const std::string& text);

    platform::CallbackList<>::Id levelEndSubscription = 0;
};
