#include "game/levels/LevelGenerator.h"

#include <string>

#include "game/road/CarSlot.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/Statics.h"

namespace {

platform::Ref<LevelGenerator> instance;
platform::StaticReset resetInstance([] { instance.Reset(); });

/// The neighbour a first turn in direction `m` (0, 1, 2) leads to.
CarSlot* Neighbour(const CarSlot& slot, int m) {
    switch (m) {
        case 0: return slot.Forward.get();
        case 1: return slot.Right.get();
        default: return slot.Left.get();
    }
}

}  // namespace

LevelGenerator* LevelGenerator::Instance() { return instance.get(); }

void LevelGenerator::Awake() {
    instance.Reset(this);
    _camera.Reset(platform::Camera::main());
    // Nothing of the generator runs per frame; play only calls into it.
    node().SetActive(false);
}

bool LevelGenerator::IsInScreen(const glm::vec3& pos, bool isPreferedBorder) {
    // The main camera may come alive after the generator.
    if (!_camera) _camera.Reset(platform::Camera::main());
    if (!_camera) {
        platform::Log::Error("LevelGenerator: no main camera to test screen positions with", this);
        return false;
    }
    const glm::vec3 screen = _camera->WorldToScreenPoint(pos);
    if (screen.z < 0) return false;
    const float u = screen.x / static_cast<float>(screenSize.x);
    const float v = screen.y / static_cast<float>(screenSize.y);
    if (isPreferedBorder)
        return widthRatio.x <= u && u <= widthRatio.y && heightRatio.x <= v && v <= heightRatio.y;
    return 0 <= u && u <= 1 && 0 <= v && v <= 1;
}

int LevelGenerator::SlotCountAround(const CarSlot& slot) {
    return static_cast<int>(slot.node().root().GetComponentsInChildren<CarSlot>(true).size());
}

void LevelGenerator::AddExitPathForCar(CarWithAI& car, bool inGame) {
    CarSlot* const D = car.DefaultSlot();
    if (!D) {
        platform::Log::Error(car.node().name + ": no start road to build an exit route from", &car);
        return;
    }
    const int G = car.IntersectionNo;
    const int D0 = D->IntersectionNo;
    CarSlot* S = D;

    // A network whose visible roads loop would keep the walk going for ever; no real
    // route passes a slot more than a few times.
    const int bound = SlotCountAround(*D) * walkBoundPerSlot;
    int steps = 0;
    auto cutOff = [&]() {
        if (++steps <= bound) return false;
        platform::Log::Error(car.node().name + ": exit route cut off after " + std::to_string(bound) +
                                 " slots; the visible roads loop without leaving the screen",
                             &car);
        return true;
    };

    // Approach: plain road up to the first junction, unless the view ends before it.
    while (S->IntersectionNo == -1) {
        if (!S->Forward) return;
        S = S->Forward.get();
        if (!IsInScreen(S->node().position(), false)) {
            car.direcitons.push_back(Direction::FORWARD);
            return;
        }
        if (cutOff()) return;
    }

    // First turn: a neighbour, on screen during play, tried cyclically from a random start.
    const int r = platform::Random::Range(0, 3);
    if (G == -1) {
        for (int v = r; v <= 5; ++v) {
            const int m = v % 3;
            CarSlot* candidate = Neighbour(*S, m);
            if (!candidate || (inGame && !candidate->IsInScreen)) continue;
            if (D0 != -1) {
                // The car stands on this junction's approach: it takes the road of its turn.
                platform::SplinePath* road = S->Roads[static_cast<std::size_t>(m)].get();
                if (!road) {
                    platform::Log::Error(S->node().name + ": a neighbour without a road to it", S);
                } else if (inGame) {
                    car.SetupDefultRoad(road);
                } else {
                    car.defaultRoad.Reset(road);
                }
            }
            S = candidate;
            car.direcitons.push_back(static_cast<Direction>(m));
            break;
        }
    }

    // Onward to the first slot off the screen; a grouped car keeps the road it was placed on.
    while (S->IsInScreen || (G != -1 && S == D)) {
        if (cutOff()) return;
        const int a = platform::Random::Range(0, 3);
        if (S->IntersectionNo == -1) {
            if (!S->Forward) return;
            S = S->Forward.get();
            continue;
        }
        bool moved = false;
        for (int k = 0; k < 3; ++k) {
            const int d = (a + k) % 3;
            CarSlot* next = S->NextSlots[static_cast<std::size_t>(d)].get();
            if (!next) continue;
            if (G != -1 && S == D && car.defaultRoad.get() != S->GetRoad(static_cast<Direction>(d))) continue;
            S = next;
            car.direcitons.push_back(static_cast<Direction>(d));
            moved = true;
            break;
        }
        if (!moved) return;
    }
}
