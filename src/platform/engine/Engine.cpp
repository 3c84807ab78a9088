#include "platform/engine/Engine.h"

#include "platform/core/Invariant.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/routine/Routine.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/Services.h"
#include "platform/tween/Tweens.h"

namespace platform {

void Engine::Frame(float realDelta) {
    MainThreadQueue::Drain();
    Services::PollAnalytics();
    Input::BeginFrame();
    if (pollInput) pollInput();
    Time::BeginFrame(realDelta);
    while (Time::BeginFixedStep()) {
        target.RunFixedStep(Time::fixedDeltaTime());
        Time::EndFixedStep();
    }
    target.RunStart();
    target.RunUpdate();
    Routines::ResumeAll();
    Tweens::Update(Time::deltaTime(), Time::unscaledDeltaTime());
    target.RunLateUpdate();
    target.RunEndOfFrame();
    // Every eighth frame: a whole-scene walk every frame would make a debug level
    // several times slower, and a broken link stays broken until it is found.
    if constexpr (kDeepChecks)
        if (Time::frameCount() % 8 == 0) target.Validate();
    if (render) render();
}

void Engine::Run(int count, float delta) {
    for (int i = 0; i < count; ++i) Frame(delta);
}

void Engine::RunFor(double seconds, float delta) {
    const double end = Time::unscaledTimeAsDouble() + seconds - 1e-9;
    while (Time::unscaledTimeAsDouble() < end) Frame(delta);
}

}  // namespace platform
