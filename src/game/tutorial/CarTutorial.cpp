/*
 * Runs the tutorial as two coroutines joined by car taps. Start launches the first, which ends by
 * freezing the game and subscribing to the first car; that tap launches the second, which ends the
 * same way on the second car, whose tap calls OnEnd. The waits count game time, so each of them
 * runs while the time scale is 1. The two static flags and the state tell CarUnderHand whether a
 * tap counts and for which car.
 */
#include "game/tutorial/CarTutorial.h"

#include "game/flow/UIManager.h"
#include "game/tutorial/TapTutorial.h"
#include "game/vehicles/CarSkin.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"

namespace {
platform::StaticReset reset([] { CarTutorial::IsCarTutorialActive = CarTutorial::IsReadyToTap = false; });

const platform::Color kTargetOutline(0, 1, 0, 1);
// The second text comes this long before the second freeze.
constexpr double kSecondTextLead = 0.5;
}  // namespace

void CarTutorial::Awake() {
    MonoSingleton<CarTutorial>::Awake();
    if (node().isDestroyed()) return;  // a duplicate
    tapTutorial = node().GetComponent<TapTutorial>();
}

void CarTutorial::Start() { platform::StartRoutine(*this, StartRoutineSteps()); }

platform::Routine CarTutorial::StartRoutineSteps() {
    // Each car stays locked until its own freeze, so neither can be used up before the hand points
    // at it.
    if (targetCar1) targetCar1->isCrashLockedFromTutorial = true;
    if (targetCar2) targetCar2->isCrashLockedFromTutorial = true;
    platform::Time::setTimeScale(1);
    IsCarTutorialActive = true;
    IsReadyToTap = false;
    platform::Log::Info("CarTutorial: intro", this);
    co_await platform::WaitForSeconds(appearTime);

    if (tapTutorial) tapTutorial->StartTutorial();
    platform::Log::Info("CarTutorial: first text shown", this);
    // Both times count from the start, so only the difference is left to wait: with 4 and 6, the
    // freeze comes 2 seconds after the text.
    co_await platform::WaitForSeconds(timeStopTime - appearTime);

    if (!targetCar1) {
        // Content fault: without the first car nobody could ever tap on.
        platform::Log::Error("CarTutorial: targetCar1 is not set; the tutorial ends", this);
        IsCarTutorialActive = false;
        co_return;
    }
    targetCar1->isCrashLockedFromTutorial = false;
    if (tapTutorial) tapTutorial->ShowHand1();
    IsReadyToTap = true;
    if (targetCar1->currentCarSkin) targetCar1->currentCarSkin->SetOutline(kTargetOutline);
    platform::Time::setTimeScale(0);
    // Subscribing only now means that a tap before the freeze cannot start the second phase.
    firstCarSubscription = targetCar1->onCarTappedInTutorial.Add([this] { OnTutorialCarTapped(); });
    platform::Log::Info("CarTutorial: game frozen over the first car, " + targetCar1->node().name, this);
}

CarWithAI* CarTutorial::CarUnderHand(glm::vec2 point) {
    // Between the freezes the state still selects the first car, so the ready flag is what makes
    // this return null there.
    if (!IsCarTutorialActive || !IsReadyToTap) return nullptr;
    const CarTutorial* tutorial = Instance();
    if (!tutorial || !tutorial->tapTutorial || !tutorial->tapTutorial->HandCovers(point)) return nullptr;
    return tutorial->CurrentCar();
}

void CarTutorial::PointAgain() {
    if (tapTutorial) tapTutorial->PulseHand();
}

void CarTutorial::OnTutorialCarTapped() { platform::StartRoutine(*this, AfterFirstTap()); }

platform::Routine CarTutorial::AfterFirstTap() {
    if (tapTutorial) tapTutorial->HideHand();
    // Time must run again before the waits below, which would not elapse at scale 0.
    platform::Time::setTimeScale(1);
    IsReadyToTap = false;
    if (targetCar1) targetCar1->onCarTappedInTutorial.Remove(firstCarSubscription);
    platform::Log::Info("CarTutorial: first car tapped", this);
    // With a secondPhaseTime of 3, the text shows at 2.5 seconds and the freeze follows at 3.
    co_await platform::WaitForSeconds(secondPhaseTime - kSecondTextLead);

    if (tapTutorial) tapTutorial->StartMidPhase();
    platform::Log::Info("CarTutorial: second text shown", this);
    co_await platform::WaitForSeconds(kSecondTextLead);

    if (!targetCar2) {
        // Cleared before the win check, because the win is held back while this flag is set.
        IsCarTutorialActive = false;
        platform::Log::Info("CarTutorial: ended", this);
        WinIfTargetReached();
        co_return;
    }
    // From here CurrentCar returns the second car, so the hand and the expected car change
    // together.
    state = 1;
    platform::Time::setTimeScale(0);
    IsReadyToTap = true;
    targetCar2->isCrashLockedFromTutorial = false;
    if (tapTutorial) tapTutorial->ShowHand2();
    if (targetCar2->currentCarSkin) targetCar2->currentCarSkin->SetOutline(kTargetOutline);
    secondCarSubscription = targetCar2->onCarTappedInTutorial.Add([this] { OnEnd(); });
    platform::Log::Info("CarTutorial: game frozen over the second car, " + targetCar2->node().name, this);
}

void CarTutorial::OnEnd() {
    platform::Time::setTimeScale(1);
    IsCarTutorialActive = false;
    IsReadyToTap = false;
    if (tapTutorial) tapTutorial->EndTutorial();
    if (targetCar2) targetCar2->onCarTappedInTutorial.Remove(secondCarSubscription);
    platform::Log::Info("CarTutorial: ended", this);
    WinIfTargetReached();
}

void CarTutorial::WinIfTargetReached() {
    // The controller holds back its win while the tutorial runs; a crash that reached
    // the target meanwhile would otherwise leave the level with no end.
    UIManager* flow = UIManager::Instance();
    // Reaching the target exactly is enough: 3 crashes of 3 win, 2 do not. A level that has
    // already ended is left alone.
    if (flow && !UIManager::IsLevelEnded && flow->levelContent && flow->CrashCount >= flow->crashTarget) flow->Win();
}

void CarTutorial::OnDestroy() {
    // The time scale and the flags outlive this component, so destruction during a freeze would
    // otherwise leave the game stopped.
    platform::Time::setTimeScale(1);
    IsCarTutorialActive = false;
    IsReadyToTap = false;
}
