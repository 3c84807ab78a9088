#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/spline/SplinePath.h"
#include "platform/spline/SplineSample.h"

namespace platform {

/// Moves its node along a spline path at `followSpeed`, in game time, during
/// Update, facing along the path's tangent with the path's up. It stops at percent 1
/// (or 0 when driven backwards) and reports the end once per arrival.
/// While `follow` is off (or the component is disabled) it leaves its node alone.
class SplineFollower : public Component {
public:
    Ref<SplinePath> spline;
    /// World units per second along the path; negative drives towards the start.
    float followSpeed = 1;
    /// Whether the follower moves and places its node.
    bool follow = true;
    /// Called when the follower's own motion arrives at percent 1 (once per arrival;
    /// SetPercent never calls it).
    std::function<void()> onEndReached;

    double percent() const { return currentPercent; }
    /// Jumps to `value` (clamped to [0, 1]) and places the node there. Percent
    /// triggers between the old and the new percent fire only with `fireTriggers`.
    void SetPercent(double value, bool fireTriggers = false);
    /// Refreshes from the path (its table is rebuilt if the path changed) and places
    /// the node at the current percent.
    void Rebuild();
    /// The path's sample at the current percent; the node's own frame without a path.
    SplineSample sample() const;
    /// The path's forward `distance` world units ahead of the follower (at most the
    /// path's end): where a car's front wheels point.
    glm::vec3 ForwardAhead(double distance) const;

    /// Calls `action` whenever the percent passes `atPercent`: moving forwards when it
    /// goes from below to at-or-above it, backwards from above to at-or-below it.
    /// Returns an id for RemoveTrigger.
    int AddTrigger(double atPercent, std::function<void()> action);
    void RemoveTrigger(int id);
    void ClearTriggers();

    void Start() override;
    void Update() override;

private:
    struct Trigger {
        int id;
        double percent;
        std::function<void()> action;
    };

    bool Drives() const { return follow && enabled() && spline; }
    void MoveTo(double value, bool fireTriggers);
    void ApplyToNode();

    double currentPercent = 0;
    // Where the node was last placed, so a standing follower writes nothing.
    bool placed = false;
    glm::vec3 placedPosition{0};
    glm::vec3 placedForward{0};
    glm::vec3 placedUp{0};
    // What that sample was worked out from: the same percent on the same curve, left
    // where it was, gives the same sample, so a standing follower evaluates nothing.
    const SplinePath* sampledPath = nullptr;
    double sampledPercent = -1;
    unsigned sampledVersion = 0;
    std::uint64_t sampledStamp = 0;
    // Where the follower's lookups last landed on its path, for the next ones.
    SplineCursor cursor;
    mutable SplineCursor aheadCursor;
    std::vector<Trigger> triggers;  // sorted by percent
    int nextTriggerId = 1;
};

}  // namespace platform
