/*
 * Keeps a node at a fraction of a path's length. Update turns speed and frame time into a new
 * percent, MoveTo stores it and fires the triggers it crossed, and ApplyToNode samples the path
 * and writes the node. SetPercent takes the same last two steps. ApplyToNode remembers what it
 * last sampled and placed, so a follower at rest does little work.
 */
#include "platform/spline/SplineFollower.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/core/Time.h"

namespace platform {

void SplineFollower::SetPercent(double value, bool fireTriggers) {
    // The percent changes even while the follower is off or has no path; only the placing is
    // skipped.
    MoveTo(value, fireTriggers);
    if (Drives()) ApplyToNode();
}

void SplineFollower::Rebuild() {
    placed = false;  // place again even where it stands
    if (Drives()) ApplyToNode();
}

SplineSample SplineFollower::sample() const {
    if (const SplinePath* path = spline.get()) return path->Evaluate(currentPercent);
    SplineSample own;
    own.position = node().position();
    own.forward = node().forward();
    own.up = node().up();
    own.percent = currentPercent;
    return own;
}

glm::vec3 SplineFollower::ForwardAhead(double distance) const {
    const SplinePath* path = spline.get();
    if (!path) return node().forward();
    const double length = path->length();
    // At 0.5 on a path of 20 units, 2 units ahead is 0.6. A path of no length counts as its end.
    const double ahead = length > 0 ? std::min(currentPercent + distance / length, 1.0) : 1.0;
    return path->EvaluateForward(ahead, aheadCursor);
}

int SplineFollower::AddTrigger(double atPercent, std::function<void()> action) {
    const int id = nextTriggerId++;
    Trigger trigger{id, std::clamp(atPercent, 0.0, 1.0), std::move(action)};
    // upper_bound inserts behind equals, so triggers at one percent fire in the order they were
    // added going forwards, and in reverse going backwards.
    const auto at = std::upper_bound(triggers.begin(), triggers.end(), trigger.percent,
                                     [](double p, const Trigger& t) { return p < t.percent; });
    triggers.insert(at, std::move(trigger));
    return id;
}

void SplineFollower::RemoveTrigger(int id) {
    std::erase_if(triggers, [id](const Trigger& t) { return t.id == id; });
}

void SplineFollower::ClearTriggers() { triggers.clear(); }

void SplineFollower::Start() {
    if (Drives()) ApplyToNode();
}

void SplineFollower::Update() {
    if (!follow) return;
    SplinePath* path = spline.get();
    if (!path) return;
    // Taken before the move, so a follower already put at 1 by SetPercent reports no end here.
    const double before = currentPercent;
    if (followSpeed != 0) MoveTo(path->Travel(currentPercent, static_cast<double>(followSpeed) * Time::deltaTime()), true);
    ApplyToNode();
    // Once per arrival: a follower standing at the end does not report it again.
    if (currentPercent >= 1 && before < 1 && onEndReached) onEndReached();
}

void SplineFollower::MoveTo(double value, bool fireTriggers) {
    const double from = currentPercent;
    const double to = std::clamp(value, 0.0, 1.0);
    currentPercent = to;
    if (!fireTriggers || from == to || triggers.empty()) return;

    // Collect first: an action may add or remove triggers, or move the follower.
    std::vector<std::function<void()>> crossed;
    // The start is left out and the target counted: 0.2 to 0.5 fires a trigger at 0.5, and 0.5 to
    // 0.7 does not fire it again.
    if (to > from) {
        for (const Trigger& t : triggers)
            if (t.percent > from && t.percent <= to) crossed.push_back(t.action);
    } else {
        for (auto it = triggers.rbegin(); it != triggers.rend(); ++it)
            if (it->percent < from && it->percent >= to) crossed.push_back(it->action);
    }
    for (auto& action : crossed)
        if (action) action();
}

void SplineFollower::ApplyToNode() {
    const SplinePath* path = spline.get();
    if (!path) return;
    // isBuilt is asked as well because editing points clears it, while the version waits for the
    // next Build.
    if (placed && path == sampledPath && currentPercent == sampledPercent && path->isBuilt() &&
        path->version() == sampledVersion && path->node().worldStamp() == sampledStamp)
        return;
    SplineSample s;
    path->Evaluate(currentPercent, s, cursor);
    // Noted after Evaluate, which may rebuild the path and raise its version.
    sampledPath = path;
    sampledPercent = currentPercent;
    sampledVersion = path->version();
    sampledStamp = path->node().worldStamp();
    // A standing follower leaves its node (and the node's subtree) untouched.
    if (placed && s.position == placedPosition && s.forward == placedForward && s.up == placedUp) return;
    node().SetPositionAndRotation(s.position, s.rotation());
    placed = true;
    placedPosition = s.position;
    placedForward = s.forward;
    placedUp = s.up;
}

}  // namespace platform
