/*
 * Keeps the list of top-level tweens and drives it: makers append to it, Update advances each
 * entry by game or real time, and the kill functions search it, looking inside sequences as well.
 * Callbacks run in the middle of these walks and may add or kill tweens, so killing only marks an
 * entry as inactive. The entry itself is erased by Compact after the outermost walk has ended.
 * Walks go by index and read the size anew on every turn, because an append may reallocate the
 * list.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/Object.h"
#include "platform/core/Statics.h"
#include "platform/core/Time.h"
#include "platform/tween/SequenceCore.h"

namespace platform {

namespace {

/// A wait with a call at its end; killing it cancels the call.
class DelayedCallCore final : public detail::TweenCore {
public:
    DelayedCallCore(float seconds, std::function<void()> callback)
        : TweenCore(Ease::Linear), call(std::move(callback)) {
        duration = seconds > 0 ? seconds : 0;
    }

protected:
    void Render(double, bool) override {}
    // Runs at the end of each loop, so a delayed call given SetLoops(3) calls three times, each
    // time before OnStepComplete.
    void OnLoopEnd() override {
        if (call) call();
    }

private:
    std::function<void()> call;
};

// Every top-level tween, in creation order. Entries are only ever removed by
// Compact, which never runs while a walk over the list is under way (`busy`), so
// callbacks may create and kill tweens freely.
std::vector<std::shared_ptr<detail::TweenCore>> live;
// A count and not a flag, because walks nest: a callback run by Update may call Tweens::Kill, and
// the end of that inner walk must not allow erasing while Update is still going.
int busy = 0;

StaticReset reset([] { Tweens::KillAll(); });

struct BusyScope {
    BusyScope() { ++busy; }
    ~BusyScope() { --busy; }
};

void Compact() {
    if (busy) return;
    // A tween that has joined a sequence leaves the list too; the sequence's item shares ownership
    // and drives it from then on.
    std::erase_if(live, [](const auto& t) { return !t->active || t->parent; });
}

template <class Match>
int KillMatching(detail::TweenCore& t, const Match& match, bool complete) {
    if (!t.active) return 0;
    // A match ends the whole sequence and counts once, without descending: KillAll on a lone
    // sequence of three tweens returns 1.
    if (match(t)) {
        detail::KillHandle(t, complete);
        return 1;
    }
    int count = 0;
    if (t.IsSequence()) {
        // By index: completing an item runs callbacks, which may still add to a
        // sequence that has not started.
        const auto& items = static_cast<detail::SequenceCore&>(t).Items();
        // The pointer is copied out of the item, so the tween outlives any reallocation of the
        // items during its callbacks.
        for (std::size_t i = 0; i < items.size(); ++i)
            if (auto item = items[i].tween) count += KillMatching(*item, match, complete);
    }
    return count;
}

template <class Match>
int KillWhere(const Match& match, bool complete) {
    int count = 0;
    {
        BusyScope scope;
        for (std::size_t i = 0; i < live.size(); ++i) {
            // The reference survives appends made by callbacks, since only the shared pointers
            // move, and no entry is erased while the scope is open.
            detail::TweenCore& t = *live[i];
            if (!t.parent) count += KillMatching(t, match, complete);
        }
    }
    // Has to come after the scope has closed, as Compact does nothing while busy is above zero.
    Compact();
    return count;
}

template <class Match>
bool AnyMatching(const detail::TweenCore& t, const Match& match) {
    if (!t.active) return false;
    if (match(t)) return true;
    if (t.IsSequence())
        for (auto& item : static_cast<const detail::SequenceCore&>(t).Items())
            if (item.tween && AnyMatching(*item.tween, match)) return true;
    return false;
}

}  // namespace

Tween Tweens::Add(std::shared_ptr<detail::TweenCore> tween) {
    live.push_back(tween);
    return Tween(std::move(tween));
}

void Tweens::ReserveLive(std::size_t count) {
    const std::size_t wanted = live.size() + count;
    // Grows at least twofold, so that many small reservations do not each copy the list: with 90
    // live, capacity 100 and a count of 20, it reserves 200 and not 110.
    if (live.capacity() < wanted) live.reserve(std::max(wanted, 2 * live.capacity()));
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> callback, bool realTime) {
    Tween t = Add(std::allocate_shared<DelayedCallCore>(PooledAllocator<DelayedCallCore>{}, seconds, std::move(callback)));
    t.SetUpdate(realTime);
    return t;
}

Sequence Tweens::NewSequence() {
    auto core = std::allocate_shared<detail::SequenceCore>(PooledAllocator<detail::SequenceCore>{});
    live.push_back(core);
    return Sequence(std::move(core));
}

int Tweens::Kill(const Object& targetOrId, bool complete) {
    const int id = targetOrId.GetInstanceID();
    return KillWhere([id](const detail::TweenCore& t) { return t.MatchesObject(id); }, complete);
}

int Tweens::Kill(const Object* targetOrId, bool complete) { return targetOrId ? Kill(*targetOrId, complete) : 0; }

int Tweens::Kill(std::string_view id, bool complete) {
    return KillWhere([id](const detail::TweenCore& t) { return t.hasStringId && t.idString == id; }, complete);
}

int Tweens::KillAll(bool complete) {
    return KillWhere([](const detail::TweenCore&) { return true; }, complete);
}

bool Tweens::IsTweening(const Object& targetOrId) {
    const int id = targetOrId.GetInstanceID();
    auto match = [id](const detail::TweenCore& t) { return t.MatchesObject(id); };
    // Entries with a parent may linger until the next Compact; they are skipped here and found
    // through their sequence instead.
    for (auto& t : live)
        if (!t->parent && AnyMatching(*t, match)) return true;
    return false;
}

std::size_t Tweens::ActiveCount() {
    return static_cast<std::size_t>(
        std::count_if(live.begin(), live.end(), [](const auto& t) { return t->active && !t->parent; }));
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
    if (busy) return;  // a callback asked for a nested update: the running one covers it
    const int frame = Time::frameCount();
    bool anyEnded = false;
    {
        BusyScope scope;
        for (std::size_t i = 0; i < live.size(); ++i) {
            detail::TweenCore& t = *live[i];
            // Entries that ended or joined a sequence since the last pass only need sweeping out.
            if (!t.active || t.parent) {
                anyEnded = true;
                continue;
            }
            // Checked before the pause test, so that a paused or finished tween also goes when its
            // target is destroyed; Forward's own check would not be reached for those.
            if (t.TargetGone()) {
                t.Kill();
                anyEnded = true;
                continue;
            }
            if (!t.playing || t.complete || t.startFrame == frame) continue;
            // A game-time tween stands still (and does not even start) while the game is frozen.
            const float dt = t.unscaled ? unscaledDeltaTime : deltaTime;
            // Written as a negation so that a NaN delta is skipped along with zero and negative
            // ones.
            if (!(dt > 0)) continue;
            t.Advance(dt);
            // A finished tween with autoKill off stays in the list and is passed over until it is
            // restarted. One restarted by its own OnComplete is no longer complete here and
            // survives.
            if (t.active && t.complete && t.autoKill) t.Kill();
            if (!t.active) anyEnded = true;
        }
    }
    if (anyEnded) Compact();
}

}  // namespace platform
