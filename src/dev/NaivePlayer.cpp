/*
 * Taps random cars in view after random waits, as an input source polled for taps. StartLevel sets
 * the clock and the first wait; Poll then compares the time with `nextTap`, picks a car, draws the
 * next wait and records the tap. Pick and wait come from the same private generator, so the order
 * of draws is part of what a seed reproduces.
 */
#include "dev/NaivePlayer.h"

#include <vector>

#include "dev/Bot.h"
#include "game/flow/UIManager.h"
#include "game/vehicles/TrafficController.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace dev {

NaivePlayer::NaivePlayer(std::uint64_t seed) : state(seed) {}

double NaivePlayer::Uniform() {
    // splitmix64: small, fast, and the same numbers on every machine.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits fill a double exactly, so the largest result is 1 - 2^-53, still below 1.
    return static_cast<double>(z >> 11) * 0x1.0p-53;
}

void NaivePlayer::StartLevel(double now) {
    playing = true;
    made.clear();
    levelStart = now;
    nextTap = now + Wait();
}

void NaivePlayer::Poll(platform::InputEvents& events) {
    if (!playing || TrafficController::IsInputsBlocked || UIManager::IsLevelEnded) return;
    const UIManager* flow = UIManager::Instance();
    const platform::Scene* scene = platform::Scene::Active();
    const platform::Camera* camera = platform::Camera::main();
    if (!flow || !scene || !camera || flow->MoveCount <= 0) return;
    const double now = platform::Time::unscaledTimeAsDouble();
    if (now < nextTap) return;
    // With no car to tap the player taps the first one that shows up.
    const std::vector<Bot::Candidate> cars = Bot::InView(*scene, *camera);
    if (cars.empty()) return;
    std::size_t pick = static_cast<std::size_t>(Uniform() * static_cast<double>(cars.size()));
    // Keeps the index in range should the multiplication round up to the size.
    if (pick >= cars.size()) pick = cars.size() - 1;
    nextTap = now + Wait();
    TapScript::Tap tap;
    tap.time = now - levelStart;
    tap.point = cars[pick].point;
    made.push_back(tap);
    // Press and release in the same poll make one whole tap.
    events.pointerPresses = 1;
    events.pointerReleases = 1;
    events.hasPosition = true;
    events.pointerPosition = cars[pick].point;
}

}  // namespace dev
