#include "game/hazards/TrainSystem.h"

#include <algorithm>
#include <string>

#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/math/Color.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
const platform::Color kRed(1, 0, 0, 1);
const platform::Color kGreen(0, 1, 0, 1);
// The first countdown only leaves time for the train's 3 s run-up.
constexpr float kFirstCooldown = 3.1f;
constexpr float kTrainLead = 3.0f;
}  // namespace

void TrainSystem::Awake() {
    for (auto& train : trains)
        if (train) train->SetActive(false);
}

void TrainSystem::Start() {
    platform::Camera* main = platform::Camera::main();
    cam.Reset(main ? &main->node() : nullptr);
    started = true;
    // Each cooldown starts the next while it still runs: two of them live at once.
    platform::Routines::Prepare(2, [this] { return CooldownAfter(0); });
    StartCooldown();
}

void TrainSystem::OnDisable() { cycleLeftWhenOff = std::max(0.0, cycleDueTime - platform::Time::timeAsDouble()); }

void TrainSystem::OnEnable() {
    // Switching the node off ended the waiting routine: pick the cycle up where it
    // stopped, or the crossing would never send another train.
    if (started && !cycle.IsRunning()) ScheduleCooldown(cycleLeftWhenOff);
}

void TrainSystem::StartCooldown() {
    const float length = isfirstTime ? kFirstCooldown : maxCooldown;
    currentCooldown = length;
    isfirstTime = false;
    ScheduleCooldown(static_cast<double>(length) + trainPassDuration);
}

void TrainSystem::ScheduleCooldown(double seconds) {
    cycleDueTime = platform::Time::timeAsDouble() + seconds;
    cycle = platform::StartRoutine(*this, CooldownAfter(seconds));
}

platform::Routine TrainSystem::CooldownAfter(double seconds) {
    co_await platform::WaitForSeconds(seconds);
    StartCooldown();
}

void TrainSystem::Update() {
    if (canvasTransform && cam) canvasTransform->LookAt(cam->position(), cam->up());

    const float dt = platform::Time::deltaTime();
    if (currentCooldown > 0) {
        const float old = currentCooldown;
        currentCooldown = std::clamp(old - dt, 0.0f, maxCooldown);
        // Crossing the 3 s mark, even in one long frame, launches the train.
        if (old > kTrainLead && currentCooldown <= kTrainLead) StartTrain();
        UpdateUI();
    }

    for (auto& train : trains) {
        if (!train || !train->activeSelf()) continue;
        train->Translate(glm::vec3(0, 0, speed * dt));
        // Only taken away while the sign is at zero, so a train never vanishes mid-countdown.
        if (train->localPosition().z > maxForward && currentCooldown <= 0) train->SetActive(false);
    }
}

void TrainSystem::StartTrain() {
    if (trains.empty()) return;
    const std::size_t count = trains.size();
    auto& train = trains[static_cast<std::size_t>(currentTrainIndex) % count];
    ++currentTrainIndex;
    if (!train) return;
    if (start) train->setLocalPosition(start->localPosition());
    train->SetActive(true);
}

void TrainSystem::UpdateUI() {
    if (text) text->text = std::to_string(static_cast<int>(currentCooldown));
    if (fillImage) fillImage->setFillAmount(maxCooldown != 0 ? currentCooldown / maxCooldown : 0.0f);
    if (colorImage) colorImage->color = currentCooldown < 0.1f ? kRed : kGreen;
}
