#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

namespace platform {
class Image;
class Node;
class Text;
}  // namespace platform

/// A level crossing: a countdown sign, a train of the fleet launched 3 s before the
/// countdown ends, red while it passes, then a new countdown, for as long as it exists.
class TrainSystem : public platform::Component {
public:
    /// Every countdown after the first; also the clamp of the countdown and the fill's divisor.
    float maxCooldown = 20;
    /// Seconds from the end of a countdown to the start of the next.
    float trainPassDuration = 5;
    platform::Ref<platform::Text> text;
    platform::Ref<platform::Image> fillImage;
    /// Green while counting, red at zero.
    platform::Ref<platform::Image> colorImage;
    /// Train speed, world units per second.
    float speed = 10;
    /// Local forward coordinate beyond which a train is taken away.
    float maxForward = 200;
    /// Local start position of every train.
    platform::Ref<platform::Node> start;
    /// The fleet, used in turn.
    std::vector<platform::Ref<platform::Node>> trains;
    /// The sign, turned to the camera.
    platform::Ref<platform::Node> canvasTransform;
    /// The main camera's node, found at start.
    platform::Ref<platform::Node> cam;
    /// Seconds left in the countdown.
    float currentCooldown = 0;
    /// The first countdown is short.
    bool isfirstTime = true;
    /// Trains launched so far; the next is trains[currentTrainIndex mod count].
    std::int32_t currentTrainIndex = 0;

    float Speed() const { return speed; }

    /// Begins a countdown and schedules the next one after it and the pass time.
    void StartCooldown();
    /// Launches the next train of the fleet from `start`.
    void StartTrain();
    void UpdateUI();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    /// Schedules the next StartCooldown `seconds` of game time from now.
    void ScheduleCooldown(double seconds);
    platform::Routine CooldownAfter(double seconds);

    /// The routine waiting for the next countdown; it ends when the node is switched off.
    platform::RoutineHandle cycle;
    /// Game time at which that countdown is due, and what was left of the wait when
    /// the crossing was switched off.
    double cycleDueTime = 0;
    double cycleLeftWhenOff = 0;
    bool started = false;
};
