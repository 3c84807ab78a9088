#include "dev/Bot.h"

#include <algorithm>
#include <cmath>

#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelGenerator.h"
#include "game/road/CarSlot.h"
#include "game/tutorial/CarTutorial.h"
#include "game/vehicles/CarWithAI.h"
#include "game/vehicles/TrafficController.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/ui/UiRaycaster.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/spline/SplinePath.h"

namespace dev {

namespace {

constexpr float kStep = 1.0f;     // spacing of a route's samples, world units
constexpr float kTick = 0.05f;    // look-ahead time step, seconds
constexpr float kMargin = 10.0f;  // pixels inside the screen's edge that count as on screen

/// The car's road ahead, sampled every kStep units from where it stands now, over its
/// current road and the next two of its route.
std::vector<glm::vec3> RouteAhead(const CarWithAI& car, float length) {
    std::vector<glm::vec3> points{car.node().position()};
    const platform::SplinePath* road = car.CurrentRoad();
    const CarSlot* slot = car.CurrentSlot();
    double from = car.splineFollower ? road ? road->PercentToDistance(car.splineFollower->percent()) : 0 : 0;
    float walked = 0;
    for (int leg = 0; road && leg < 3 && walked < length; ++leg) {
        const double total = road->length();
        for (double d = from + kStep; d <= total && walked < length; d += kStep, walked += kStep)
            points.push_back(road->EvaluatePosition(road->DistanceToPercent(d)));
        const CarSlot* next = slot ? slot->GetSlotOfRoad(road) : nullptr;
        road = next ? next->GetRoad(car.GetCurrentDirection(leg)) : nullptr;
        slot = next;
        from = 0;
    }
    return points;
}

/// Speed change of a car over time: accelerates (or brakes) at `rate` towards `limit`;
/// a braking car that falls to `limit` stops dead, as a tap-stopped car does.
struct Motion {
    float speed = 0;
    float rate = 0;
    float limit = 0;
    bool stopsAtLimit = false;

    float DistanceAt(float t) const {
        float v = speed, d = 0;
        for (float s = 0; s < t; s += kTick) {
            if (rate > 0) v = std::min(limit, v + rate * kTick);
            else if (rate < 0) {
                v = std::max(limit, v + rate * kTick);
                if (stopsAtLimit && v <= limit) return d;
            }
            d += v * kTick;
        }
        return d;
    }
};

/// What a car is doing as the player sees it, and so how it will move on.
Motion MotionOf(const CarWithAI& car) {
    const float v = car.CurrentSpeed();
    if (car.IsCrashed || v <= 0) return {};
    if (car.isTappedForStop)
        return {v, -car.breakingForce * car.tapStopBreakMultiplier, car.minBreakedSpeed, true};
    if (car.isTappedForSpeed) return {v, car.acceleration * 3, car.maxSpeed * 2};
    if (car.isTriggered || !car.IsBreaking) return {v, car.acceleration, car.maxSpeed};
    // Careful traffic braking for the car ahead slows to its braking floor.
    return {v, -car.breakingForce, car.minBreakedSpeed};
}

struct Track {
    const CarWithAI* car = nullptr;
    std::vector<glm::vec3> route;
    Motion motion;
    bool changed = false;

    glm::vec3 At(float t) const {
        const float d = motion.DistanceAt(t) / kStep;
        const std::size_t i = static_cast<std::size_t>(d);
        if (i + 1 >= route.size()) return route.back();
        const float f = d - static_cast<float>(i);
        return route[i] + (route[i + 1] - route[i]) * f;
    }
};

bool OnScreen(const platform::Camera& camera, const glm::vec3& world, glm::vec2* point = nullptr) {
    const glm::vec3 s = camera.WorldToScreenPoint(world);
    if (point) *point = {s.x, s.y};
    const float height = static_cast<float>(platform::Screen::height());
    if (!(s.z > 0 && s.x > kMargin && s.y > kMargin && s.x < static_cast<float>(platform::Screen::width()) - kMargin &&
          s.y < height - kMargin))
        return false;
    // A player sees the road only between the interface's bars, the level's play area.
    const LevelGenerator* generator = LevelGenerator::Instance();
    if (!generator) return true;
    const float v = s.y / height;
    return generator->playHeightRatio.x <= v && v <= generator->playHeightRatio.y;
}

/// The moving car whose chain a stop of `car` would start, as the chain picks it.
const CarWithAI* BehindOf(const CarWithAI& car) {
    const CarSlot* slot = car.CurrentSlot();
    if (!slot) return nullptr;
    auto percentOf = [](const CarWithAI& c) { return c.splineFollower ? c.splineFollower->percent() : 0.0; };
    const double mine = percentOf(car);
    const CarWithAI* behind = nullptr;
    double best = 0;
    for (const auto& ref : slot->Vehicles)
        if (const CarWithAI* c = ref.get(); c && c != &car && percentOf(*c) < mine && percentOf(*c) > best) {
            best = percentOf(*c);
            behind = c;
        }
    if (!behind)
        for (const auto& before : slot->BeforeSlots)
            if (before)
                for (const auto& ref : before->Vehicles)
                    if (const CarWithAI* c = ref.get(); c && c != &car && percentOf(*c) > best) {
                        best = percentOf(*c);
                        behind = c;
                    }
    if (behind && behind->CurrentSpeed() > 0 && !behind->IsEffectedFromTap()) return behind;
    return nullptr;
}

std::vector<const CarWithAI*> LiveCars(const platform::Scene& scene) {
    std::vector<const CarWithAI*> cars;
    for (const CarWithAI* car : scene.FindObjectsOfType<CarWithAI>())
        if (!car->node().isDestroyed() && car->node().activeInHierarchy()) cars.push_back(car);
    return cars;
}

/// A car a tap still answers, on screen: where to tap it and whether it stands.
bool Tappable(const CarWithAI& car, const platform::Scene& scene, const platform::Camera& camera, Bot::Candidate& c) {
    if (car.IsEffectedFromTap() || !OnScreen(camera, car.node().TransformPoint({0, 0.75f, 0}), &c.point)) return false;
    // A tap there goes to the interface (the menu button, say), not to the car.
    if (platform::UiRaycaster::Raycast(scene, c.point).graphic) return false;
    c.car = car.node().name;
    c.vehicle = &car;
    c.standing = car.CurrentSpeed() <= 0;
    return true;
}

}  // namespace

bool Bot::InPlayArea(const platform::Camera& camera, const glm::vec3& world, glm::vec2* point) {
    return OnScreen(camera, world, point);
}

glm::vec2 Bot::PlayBand() {
    const LevelGenerator* generator = LevelGenerator::Instance();
    return generator ? generator->playHeightRatio : glm::vec2{0, 1};
}

std::vector<Bot::Candidate> Bot::InView(const platform::Scene& scene, const platform::Camera& camera) {
    std::vector<Candidate> found;
    for (const CarWithAI* car : LiveCars(scene)) {
        Candidate c;
        if (Tappable(*car, scene, camera, c)) found.push_back(c);
    }
    return found;
}

Bot::Style Bot::StyleOfAttempt(int attempt) {
    switch (attempt % 3) {
        case 1: return {3.0f, 2.5f, 12.0f, true};
        case 2: return {2.5f, 1.5f, 8.0f, true};
        default: return {};
    }
}

std::vector<Bot::Candidate> Bot::Look(const platform::Scene& scene, const platform::Camera& camera,
                                      const Style& style) {
    const std::vector<const CarWithAI*> cars = LiveCars(scene);
    // Far enough for a car sent off at full throttle over the whole look-ahead.
    const float length = Motion{0, 60, 50}.DistanceAt(style.horizon) + kStep;
    std::vector<Track> tracks;
    tracks.reserve(cars.size());
    for (const CarWithAI* car : cars) tracks.push_back({car, RouteAhead(*car, length), MotionOf(*car), false});

    std::vector<Candidate> found;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const CarWithAI& car = *tracks[i].car;
        Candidate c;
        if (!Tappable(car, scene, camera, c)) continue;
        // The tap as the car answers it: a standing car races off, a moving one brakes
        // and sends the car behind after it.
        std::vector<Track> after = tracks;
        after[i].changed = true;
        after[i].motion = c.standing ? Motion{0.1f, car.acceleration * 3, car.maxSpeed * 2}
                                     : Motion{car.CurrentSpeed(), -car.breakingForce * car.tapStopBreakMultiplier,
                                              car.minBreakedSpeed, true};
        if (!c.standing)
            if (const CarWithAI* behind = BehindOf(car))
                for (Track& t : after)
                    if (t.car == behind) {
                        t.changed = true;
                        t.motion = {behind->CurrentSpeed(), behind->acceleration, behind->maxSpeed};
                    }
        // Wrecks stay where they crashed, and whatever drives into one crashes too.
        std::vector<bool> hot(after.size(), false), wrecked(after.size(), false);
        for (std::size_t k = 0; k < after.size(); ++k) {
            hot[k] = after[k].changed || after[k].car->IsCrashed;
            wrecked[k] = after[k].car->IsCrashed;
        }
        std::vector<glm::vec3> at(after.size()), before(after.size());
        for (std::size_t k = 0; k < after.size(); ++k) at[k] = after[k].route.front();
        for (float t = kTick; t <= style.horizon; t += kTick) {
            before = at;
            for (std::size_t k = 0; k < after.size(); ++k)
                if (!wrecked[k]) at[k] = after[k].At(t);
            for (std::size_t a = 0; a < after.size(); ++a)
                for (std::size_t b = a + 1; b < after.size(); ++b) {
                    if (!(hot[a] || hot[b]) || (wrecked[a] && wrecked[b])) continue;
                    // Cars queued nose to tail touch only when they close in on each other.
                    const float gap = glm::length(at[a] - at[b]);
                    if (gap >= style.reach || gap >= glm::length(before[a] - before[b])) continue;
                    if (!OnScreen(camera, at[a]) && !OnScreen(camera, at[b])) continue;
                    if (c.hits == 0) c.crashIn = t;
                    ++c.hits;
                    wrecked[a] = wrecked[b] = hot[a] = hot[b] = true;
                    after[a].changed = after[b].changed = true;
                }
        }
        found.push_back(c);
    }
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        if (a.hits != b.hits) return a.hits > b.hits;
        if (a.crashIn != b.crashIn) return a.crashIn < b.crashIn;
        return a.standing && !b.standing;
    });
    return found;
}

Bot::Bot() : style(StyleOfAttempt(0)) {}

void Bot::StartLevel(double now) {
    playing = true;
    levelStart = lastTap = lastPromise = busyUntil = now;
    made.clear();
}

void Bot::Poll(platform::InputEvents& events) {
    if (!playing || TrafficController::IsInputsBlocked || UIManager::IsLevelEnded) return;
    const UIManager* flow = UIManager::Instance();
    const platform::Scene* scene = platform::Scene::Active();
    const platform::Camera* camera = platform::Camera::main();
    if (!flow || !scene || !camera || flow->MoveCount <= 0) return;
    const double now = platform::Time::unscaledTimeAsDouble();
    // The car tutorial takes only its own car: follow the hand as a player would.
    if (CarTutorial::IsCarTutorialActive) {
        const CarTutorial* tutorial = CarTutorial::Instance();
        const CarWithAI* car = tutorial ? tutorial->CurrentCar() : nullptr;
        if (!CarTutorial::IsReadyToTap || !car) return;
        const glm::vec3 screen = camera->WorldToScreenPoint(car->node().TransformPoint({0, 0.75f, 0}));
        Tap(events, now, {screen.x, screen.y});
        lastTap = lastPromise = now;
        return;
    }
    // Let the last tap play out before judging the road again.
    if (now - lastTap < 0.5 || now < busyUntil) return;
    const std::vector<Candidate> seen = Look(*scene, *camera, style);
    if (seen.empty()) return;
    const Candidate* pick = nullptr;
    // Each move has to bring its share of the crashes still needed.
    const int needed = std::max(1, flow->crashTarget - flow->CrashCount);
    const int share = (needed + flow->MoveCount - 1) / flow->MoveCount;
    if (seen.front().hits >= (style.ambitious ? needed : share)) pick = &seen.front();
    else if (seen.front().hits > 0 && now - std::max(lastTap, lastPromise) > style.patience / 2) pick = &seen.front();
    else if (now - std::max(lastTap, lastPromise) > style.patience) {
        // Nothing promises a crash: send off a standing car, as a bored player would.
        pick = &seen.front();
        for (const Candidate& c : seen)
            if (c.standing) {
                pick = &c;
                break;
            }
    }
    if (!pick) return;
    lastTap = lastPromise = now;
    // The crash it promises comes first: a tap before it would judge a road about to change.
    busyUntil = now + pick->crashIn + 0.3;
    Tap(events, now, pick->point);
}

void Bot::Tap(platform::InputEvents& events, double now, glm::vec2 point) {
    // Recorded half a frame early: a replayed tap is due in the first frame starting at
    // or after its time, which is this frame, whatever the rounding of the file.
    const double half = std::max(1.0 / 240.0, static_cast<double>(platform::Time::unscaledDeltaTime()) / 2);
    TapScript::Tap tap;
    tap.time = std::max(0.0, now - levelStart - half);
    tap.point = point;
    made.push_back(tap);
    events.pointerPresses = 1;
    events.pointerReleases = 1;
    events.hasPosition = true;
    events.pointerPosition = point;
}

}  // namespace dev
