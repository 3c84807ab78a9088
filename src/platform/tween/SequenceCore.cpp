/*
 * Plays tweens and callbacks placed at times along one timeline. Building calls add items or
 * stretch the duration, and are refused once the sequence has been killed or started. From then on
 * Render turns eased progress into a timeline time, and GotoTime compares it with the last one to
 * move the items forwards or backwards. Items can run code that affects the sequence itself, so
 * GotoTime checks the generation after running one and returns if it has moved on.
 */
#include "platform/tween/SequenceCore.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"

namespace platform::detail {

SequenceCore::SequenceCore() : TweenCore(Ease::Linear) {}

bool SequenceCore::CanChange(const char* operation) const {
    if (!active) {
        Log::Error(std::string("Sequence.") + operation + ": the sequence has been killed");
        return false;
    }
    if (startupDone) {
        // Its timeline is fixed once it runs; later items would have missed their time.
        Log::Error(std::string("Sequence.") + operation + ": the sequence has already started");
        return false;
    }
    return true;
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
    if (!CanChange("Insert")) return false;
    if (!tween || !tween->active) {
        Log::Error("Sequence.Insert: the tween is empty or has been killed");
        return false;
    }
    // Walking up the parents also refuses an ancestor, which would close a cycle just as adding
    // the sequence to itself would.
    for (const TweenCore* p = this; p; p = p->parent)
        if (p == tween.get()) {
            Log::Error("Sequence.Insert: a sequence cannot contain itself");
            return false;
        }
    if (tween->parent) {
        Log::Error("Sequence.Insert: the tween already belongs to a sequence");
        return false;
    }
    if (tween->startupDone || tween->elapsedDelay > 0) {
        Log::Error("Sequence.Insert: the tween has already started");
        return false;
    }
    if (tween->loops < 0) {
        Log::Error("Sequence.Insert: endless loops are not allowed inside a sequence; playing it once");
        tween->loops = 1;
    }
    if (at < 0) at = 0;
    tween->parent = this;
    // The tween's delay moves into its start time and is then cleared, so it is not waited for
    // twice. Inserted at 2 with a delay of 0.5 and a total of 1, it starts at 2.5 and the timeline
    // lasts at least 3.5.
    const double start = at + tween->delay;
    tween->delay = 0;
    tween->delayDone = true;
    items.push_back({start, tween, nullptr});
    if (items.size() > 1 && items[items.size() - 2].start > start) sorted = false;
    // Kept without the delay, so that Join lines up with the slot and not with the delayed start.
    lastInsertTime = at;
    duration = std::max(duration, start + tween->TotalDuration());
    return true;
}

void SequenceCore::AppendInterval(double seconds) {
    if (!CanChange("AppendInterval")) return;
    if (seconds > 0) duration += seconds;
}

void SequenceCore::PrependInterval(double seconds) {
    if (!CanChange("PrependInterval") || !(seconds > 0)) return;
    for (auto& item : items) item.start += seconds;
    // Must shift with the items, or a following Join would land too early.
    lastInsertTime += seconds;
    duration += seconds;
}

void SequenceCore::InsertCallback(double at, std::function<void()> callback) {
    if (!CanChange("InsertCallback")) return;
    if (!callback) return;
    if (at < 0) at = 0;
    if (!items.empty() && items.back().start > at) sorted = false;
    // `lastInsertTime` stays as it is, so a Join after a callback still pairs with the last tween.
    items.push_back({at, nullptr, std::move(callback)});
    duration = std::max(duration, at);
}

void SequenceCore::SortItems() {
    if (sorted) return;
    // Stable, so items with the same start run in the order they were added.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
    sorted = true;
}

void SequenceCore::Startup() { SortItems(); }

void SequenceCore::Render(double fraction, bool fire) {
    // An ease that dips, such as InBack, can make the time step back and send GotoTime down its
    // backward branch.
    GotoTime(static_cast<double>(Eased(fraction)) * duration, fire);
}

void SequenceCore::OnLoopStart() {
    // Goes back without firing, so that callbacks already passed can fire again in the next loop.
    if (loopType == LoopType::Restart) GotoTime(kBeforeStart, false);
}

void SequenceCore::OnKilled() {
    for (auto& item : items)
        if (item.tween) item.tween->Kill();
}

void SequenceCore::GotoTime(double t, bool fire) {
    SortItems();
    const unsigned gen = generation;
    const double from = lastTime;
    // Stored before any item runs, so the early returns below also leave it up to date.
    lastTime = t;
    if (t >= from) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            Item& item = items[i];
            const bool reached = t + kTimeEpsilon >= item.start;
            if (!reached) continue;
            if (!item.tween) {
                // Fired once, when the time first reaches it.
                if (fire && from + kTimeEpsilon < item.start) {
                    auto callback = item.callback;  // the callback may outlive the sequence
                    callback();
                    if (!StillOn(gen)) return;
                }
                continue;
            }
            TweenCore& n = *item.tween;
            if (!n.active) continue;
            if (n.TargetGone()) {
                n.Kill();
                continue;
            }
            // At t = 5, a tween that starts at 3 and lasts 1 is put at 1, its end.
            const double local = std::clamp(t - item.start, 0.0, n.TotalDuration());
            if (fire) {
                if (n.complete) continue;
                // Skips a tween already at or past this point; one of zero length must get
                // through, as its local time is always 0.
                if (n.startupDone && local <= n.fullPosition && n.TotalDuration() > 0) continue;
                n.Forward(local);
            } else {
                n.SetPositionSilently(local);
            }
            if (!StillOn(gen)) return;
        }
        return;
    }
    // Backwards (a ping-pong loop, or a rewind): latest items first, so that the
    // earliest ones set the values that are left.
    for (std::size_t i = items.size(); i-- > 0;) {
        Item& item = items[i];
        if (!item.tween) {
            // Going from 3 back to 1 fires a callback at 2 or at 1, but not one at 3.
            if (fire && item.start >= t - kTimeEpsilon && item.start < from - kTimeEpsilon) {
                auto callback = item.callback;
                callback();
                if (!StillOn(gen)) return;
            }
            continue;
        }
        TweenCore& n = *item.tween;
        // A tween that has not started has no recorded start to go back to.
        if (!n.active || !n.startupDone) continue;
        if (n.TargetGone()) {
            n.Kill();
            continue;
        }
        if (t + kTimeEpsilon < item.start) {
            n.RewindToStart();
        } else {
            const double total = n.TotalDuration();
            const double local = std::clamp(t - item.start, 0.0, total);
            // Already resting at its end, so it is not rendered again.
            if (n.complete && local >= total - kTimeEpsilon) continue;
            n.SetPositionSilently(local);
        }
        if (!StillOn(gen)) return;
    }
}

}  // namespace platform::detail
