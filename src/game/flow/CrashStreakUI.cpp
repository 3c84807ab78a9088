/*
 * Counts crashes in a row and replays one prebuilt banner animation for each. Awake builds the
 * sequence paused; AddCrash reports to the game flow, raises the count and restarts the sequence;
 * ResetCrash clears the count.
 */
#include "game/flow/CrashStreakUI.h"

#include <string>

#include "game/flow/UIManager.h"
#include "game/services/SceneInstance.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/tween/NodeTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

platform::StaticReset CrashStreakUI::reset([] { instance.Reset(); });

CrashStreakUI* CrashStreakUI::Instance() { return SceneInstance(instance); }

namespace {
// The accessors hold a Ref, so a tween that outlives the label reads clear and writes nothing.
platform::Tween ColourTo(platform::Text& text, const platform::Color& to, float duration) {
    platform::Ref<platform::Text> label(&text);
    return platform::Tweens::To<platform::Color>(
               [label] { return label ? label->color : platform::Color::clear(); },
               [label](platform::Color c) {
                   if (label) label->color = c;
               },
               to, duration)
        .SetTarget(text);
}
}  // namespace

void CrashStreakUI::Awake() {
    instance.Reset(this);
    if (!streaktext) return;
    platform::Text& text = *streaktext;
    sequance = platform::Tweens::NewSequence();
    sequance.Append(platform::NodeTweens::LocalScale(text.node(), 1.0f, 0.3f))
        .Join(ColourTo(text, finalColor, 0.3f))
        .AppendInterval(1)
        .Append(ColourTo(text, platform::Color::clear(), 0.3f));
    // Without SetAutoKill(false) the sequence would be gone after its first run and Restart could
    // not replay it; OnDestroy therefore kills it.
    sequance.SetUpdate(true).SetAutoKill(false).SetTarget(*this).Pause();
}

void CrashStreakUI::OnDestroy() { sequance.Kill(); }

void CrashStreakUI::AddCrash() {
    if (UIManager* flow = UIManager::Instance()) flow->OnCrash();
    currentCount += 1;
    if (!streaktext) return;
    streaktext->text = "CRASH STREAK X" + std::to_string(currentCount);
    // Back to the starting look, transparent and 1.2 times full size, before the replay.
    streaktext->color = platform::Color::clear();
    streaktext->node().setLocalScale(glm::vec3(1.2f));
    sequance.Restart();
}

void CrashStreakUI::ResetCrash(bool force) {
    const float now = platform::Time::time();
    // After a tap at 10 s, one at 15 s keeps the streak and one at 15.1 s breaks it.
    if (force || lastTapTime < now - 5) currentCount = 0;
    lastTapTime = now;
}
