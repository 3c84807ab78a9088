/*
 * Binds the tutorial classes to the type registry by pairing text names with C++ types, member
 * pointers and calls, so that content can refer to them by name. One public function runs four
 * file-local steps on the same registry, and the steps keep no state of their own. A base type is
 * registered ahead of the types that name it in Base, and those list just the fields they add. The
 * names are plain strings: renaming a C++ member leaves its text name unchanged, while editing the
 * string breaks the match with content that uses the old one.
 */
#include "game/tutorial/TutorialTypes.h"

#include "game/tutorial/BasePanel.h"
#include "game/tutorial/BaseTutorial.h"
#include "game/tutorial/CarTutorial.h"
#include "game/tutorial/SwipeTutorial.h"
#include "game/tutorial/TapAndHoldTutorial.h"
#include "game/tutorial/TapTutorial.h"
#include "game/tutorial/TapTutorialUI.h"
#include "game/tutorial/BasePanelExtension.h"
#include "game/tutorial/EightSlideHandTutorial.h"
#include "game/tutorial/ExampleService.h"
#include "game/tutorial/HeaderTextTutorial.h"
#include "game/tutorial/SlideHandTutorial.h"
#include "game/tutorial/TapAndHoldHandTutorial.h"
#include "game/tutorial/TapHandTutorial.h"
#include "game/tutorial/TutorialService.h"
#include "platform/content/TypeRegistry.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace Tarnwell;

namespace {

void RegisterPanelTypes(platform::TypeRegistry& r) {
    // The interfaces get a name alone, with no fields or methods attached.
    r.Name<IPanel>("IPanel");
    r.Name<IPanelExtension>("IPanelExtension");
    r.Name<IHandTutorial>("IHandTutorial");
    r.Component<BasePanelExtension>("BasePanelExtension");
    // The lambdas fix both calls to the form without arguments, so a caller by name has nothing to
    // pass.
    r.Component<BasePanel>("BasePanel")
        .Field("panels", &BasePanel::panels)
        .Field("extensions", &BasePanel::extensions)
        .Field("centerOnCamera", &BasePanel::centerOnCamera)
        .Method("Appear", [](BasePanel& p) { p.Appear(); })
        .Method("Disappear", [](BasePanel& p) { p.Disappear(); });
}

void RegisterHandTypes(platform::TypeRegistry& r) {
    // The pairs are written out by hand, so a new enumerator has no text name until it is added
    // here. "Restart", for example, stands for RepeatType::Restart, whose value is 1.
    r.Enum<RepeatType>("RepeatType", {{"PingPong", RepeatType::PingPong}, {"Restart", RepeatType::Restart}});
    r.Enum<MovementType>("MovementType",
                         {{"WhilePos", MovementType::WhilePos}, {"WhileAnchor", MovementType::WhileAnchor}});
    r.Component<BaseHandTutorial>("BaseHandTutorial")
        .Base<BasePanel>()
        .Field("handImage", &BaseHandTutorial::handImage)
        .Field("handContainer", &BaseHandTutorial::handContainer)
        .Field("textArea", &BaseHandTutorial::textArea)
        .Field("textMesh", &BaseHandTutorial::textMesh)
        .Field("duration", &BaseHandTutorial::duration)
        .Field("scale", &BaseHandTutorial::scale)
        .Field("rotation", &BaseHandTutorial::rotation)
        .Field("delayBetweenLoops", &BaseHandTutorial::delayBetweenLoops)
        .Field("text", &BaseHandTutorial::text)
        .Field("appearInOrder", &BaseHandTutorial::appearInOrder)
        .Field("repeatType", &BaseHandTutorial::repeatType)
        .Field("textOffset", &BaseHandTutorial::textOffset)
        .Field("ease", &BaseHandTutorial::ease)
        .Field("movementType", &BaseHandTutorial::movementType)
        .Field("appearPositions", &BaseHandTutorial::appearPositions);
    r.Component<SlideHandTutorial>("SlideHandTutorial")
        .Base<BaseHandTutorial>()
        .Field("to", &SlideHandTutorial::to)
        .Field("hasTapAnimation", &SlideHandTutorial::hasTapAnimation);
    // The tap hands declare no fields of their own; what can be set on them comes from
    // BaseHandTutorial and, through it, BasePanel.
    r.Component<TapHandTutorial>("TapHandTutorial").Base<BaseHandTutorial>();
    r.Component<TapAndHoldHandTutorial>("TapAndHoldHandTutorial").Base<BaseHandTutorial>();
    r.Component<EightSlideHandTutorial>("EightSlideHandTutorial")
        .Base<BaseHandTutorial>()
        .Field("anim", &EightSlideHandTutorial::anim);
    r.Component<HeaderTextTutorial>("HeaderTextTutorial").Base<BaseHandTutorial>();
}

void RegisterTutorialServiceTypes(platform::TypeRegistry& r) {
    // The order of handTutorialPrefabs matters: Create<T>() clones the first template that casts
    // to T, so a template of a class derived from T also matches if it stands earlier.
    // isDontDestroyOnLoad is inherited, but no Base is named here, so it is listed directly.
    r.Component<TutorialService>("TutorialService")
        .Field("isDontDestroyOnLoad", &TutorialService::isDontDestroyOnLoad)
        .Field("handTutorialPrefabs", &TutorialService::handTutorialPrefabs)
        .Field("overlayImage", &TutorialService::overlayImage)
        .Field("canvas", &TutorialService::canvas)
        .Method("EnableTutorialOverlay", &TutorialService::EnableTutorialOverlay)
        .Method("DisableTutorialOverlay", &TutorialService::DisableTutorialOverlay);
    r.Component<ExampleService>("ExampleService")
        .Field("tutorialService", &ExampleService::tutorialService)
        .Method("ShowSlideTutorial", &ExampleService::ShowSlideTutorial)
        .Method("HeaderTutorial", &ExampleService::HeaderTutorial)
        .Method("ShowTapAndHoldHandTutorial", &ExampleService::ShowTapAndHoldHandTutorial)
        .Method("ShowTapAndHoldHandTutorialWhileWorldPos", &ExampleService::ShowTapAndHoldHandTutorialWhileWorldPos)
        .Method("ShowTapTutorial", &ExampleService::ShowTapTutorial)
        .Method("ShowEightSlideTutorial", &ExampleService::ShowEightSlideTutorial)
        .Method("HideSlideTutorial", &ExampleService::HideSlideTutorial)
        .Method("HideTapAndHoldHandTutorial", &ExampleService::HideTapAndHoldHandTutorial)
        .Method("HideTapTutorial", &ExampleService::HideTapTutorial)
        .Method("HideEightSlideTutorial", &ExampleService::HideEightSlideTutorial);
}

// The four calls are registered once, on BaseTutorial. They are virtual, so calling StartMidPhase
// through this pointer on a TapTutorial runs its override, which also hides the hand.
void RegisterLevelTutorialTypes(platform::TypeRegistry& r) {
    // Levels start and advance their tutorials from content: these are the calls
    // their event listeners' responses name.
    r.Component<BaseTutorial>("BaseTutorial")
        .Field("text1", &BaseTutorial::text1)
        .Field("text2", &BaseTutorial::text2)
        .Field("tutorialService", &BaseTutorial::tutorialService)
        .Method("StartTutorial", &BaseTutorial::StartTutorial)
        .Method("StartMidPhase", &BaseTutorial::StartMidPhase)
        .Method("EndTutorial", &BaseTutorial::EndTutorial)
        .Method("OnExit", &BaseTutorial::OnExit);
    r.Component<SwipeTutorial>("SwipeTutorial").Base<BaseTutorial>();
    // The hand reference has no entry; only the node it points at does.
    r.Component<TapAndHoldTutorial>("TapAndHoldTutorial").Base<BaseTutorial>().Field("target", &TapAndHoldTutorial::target);
    // A car left empty is allowed: ShowHandAt returns early on null, so that step shows no hand.
    // tapHandTutorial is left out because ShowHandAt fills it and HideHand empties it while the
    // level runs.
    r.Component<TapTutorial>("TapTutorial")
        .Base<BaseTutorial>()
        .Field("targetCar1", &TapTutorial::targetCar1)
        .Field("targetCar2", &TapTutorial::targetCar2);
    // Unlike in TapTutorial, the hand is a registered field, since this tutorial uses a widget
    // already in the scene and never creates one.
    r.Component<TapTutorialUI>("TapTutorialUI")
        .Base<BaseTutorial>()
        .Field("tapHandTutorial", &TapTutorialUI::tapHandTutorial);
    // Names no base, so the BaseTutorial fields and calls are not part of this entry, and its two
    // cars are separate from TapTutorial's fields of the same names.
    r.Component<CarTutorial>("CarTutorial")
        .Field("appearTime", &CarTutorial::appearTime)
        .Field("timeStopTime", &CarTutorial::timeStopTime)
        .Field("secondPhaseTime", &CarTutorial::secondPhaseTime)
        .Field("targetCar1", &CarTutorial::targetCar1)
        .Field("targetCar2", &CarTutorial::targetCar2);
}

}  // namespace

void RegisterTutorialTypes(platform::TypeRegistry& r) {
    // Panels go first because BaseHandTutorial, in the next step, names BasePanel as its base.
    RegisterPanelTypes(r);
    RegisterHandTypes(r);
    RegisterTutorialServiceTypes(r);
    RegisterLevelTutorialTypes(r);
}
