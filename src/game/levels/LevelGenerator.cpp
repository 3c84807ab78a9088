#include "game/levels/LevelGenerator.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>

#include "game/hazards/TrafficLight.h"
#include "game/levels/LevelContent.h"
#include "game/road/CarSlot.h"
#include "game/road/Croswalk.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/core/Screen.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Random.h"
#include "platform/core/Statics.h"

namespace {

platform::Ref<LevelGenerator> instance;
platform::StaticReset resetInstance([] { instance.Reset(); });

// The last count of SlotCountAround: every spawned car asks, and the walk over the
// whole scene would cost more than the rest of the spawn.
struct SlotCount {
    platform::Ref<platform::Node> root;
    std::uint64_t version = 0;
    int count = 0;
};
SlotCount lastSlotCount;
platform::StaticReset resetSlotCount([] { lastSlotCount = SlotCount(); });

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
    // Judged as a share of the screen the camera draws: the pixel position scaled to the
    // reference size and divided by it. Dividing device pixels by the reference size alone
    // would count cars beyond the edge of any smaller screen as on it.
    const float u = screen.x / static_cast<float>(std::max(1, platform::Screen::width()));
    const float v = screen.y / static_cast<float>(std::max(1, platform::Screen::height()));
    if (isPreferedBorder)
        return widthRatio.x <= u && u <= widthRatio.y && heightRatio.x <= v && v <= heightRatio.y;
    return 0 <= u && u <= 1 && playHeightRatio.x <= v && v <= playHeightRatio.y;
}

int LevelGenerator::SlotCountAround(const CarSlot& slot) {
    platform::Node& root = slot.node().root();
    if (lastSlotCount.root.get() == &root && lastSlotCount.version == CarSlot::SlotsVersion()) return lastSlotCount.count;
    lastSlotCount.root.Reset(&root);
    lastSlotCount.version = CarSlot::SlotsVersion();
    lastSlotCount.count = static_cast<int>(root.GetComponentsInChildren<CarSlot>(true).size());
    return lastSlotCount.count;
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

// Authoring ------------------------------------------------------------------------

namespace {

/// Destroys the node of every entry, last to first, for which `drop` holds, and
/// removes it from the list. Entries already gone with an earlier node are dropped too.
template <class T, class Drop>
void DestroyWhere(std::vector<platform::Ref<T>>& list, Drop drop) {
    for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i] && !drop(*list[i])) continue;
        if (list[i]) platform::DestroyImmediate(&list[i]->node());
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

/// Destroys uniformly random entries until at most `max` are left.
template <class T>
void ThinOut(std::vector<platform::Ref<T>>& list, std::int32_t max) {
    while (list.size() > static_cast<std::size_t>(std::max(max, 0))) {
        const int index = platform::Random::Range(0, static_cast<int>(list.size()));
        if (list[index]) platform::DestroyImmediate(&list[index]->node());
        list.erase(list.begin() + index);
    }
}

template <class T>
std::vector<platform::Ref<T>> ActiveUnder(platform::Node* parent) {
    std::vector<platform::Ref<T>> list;
    if (!parent) return list;
    for (T* item : parent->GetComponentsInChildren<T>()) list.emplace_back(item);
    return list;
}

}  // namespace

const LevelGeneratorSetup* LevelGenerator::Environment() const {
    if (environmentIndex < 0 || static_cast<std::size_t>(environmentIndex) >= environments.size()) return nullptr;
    return &environments[static_cast<std::size_t>(environmentIndex)];
}

LevelContent* LevelGenerator::GeneralLevel() const {
    const LevelGeneratorSetup* e = Environment();
    return e ? e->LevelContent.get() : nullptr;
}
platform::Node* LevelGenerator::trafficLightParent() const {
    const LevelGeneratorSetup* e = Environment();
    return e ? e->trafficLightParent.get() : nullptr;
}
platform::Node* LevelGenerator::croswalkParent() const {
    const LevelGeneratorSetup* e = Environment();
    return e ? e->croswalkParent.get() : nullptr;
}
platform::Node* LevelGenerator::slotParent() const {
    const LevelGeneratorSetup* e = Environment();
    return e ? e->slotParent.get() : nullptr;
}

glm::vec3 LevelGenerator::GetIntersectionWithY0Plane(const platform::Node& source) {
    const glm::vec3 p = source.position();
    const glm::vec3 f = source.forward();
    if (f.y == 0.0f) {
        const float inf = std::numeric_limits<float>::infinity();
        return {inf, inf, inf};
    }
    return p + (-p.y / f.y) * f;
}

void LevelGenerator::GenerateLevel() {
    LevelContent* general = GeneralLevel();
    if (!general) {
        platform::Log::Error("No GeneralLevel selected.", this);
        return;
    }
    if (maxCarCount < 0) maxCarCount = 0;
    _camera.Reset(platform::Camera::main());
    const auto offScreen = [this](const platform::Component& c) { return !IsInScreen(c.node().position(), true); };

    // -1 is "every visible one", so it must not fall under "0 or less removes them all".
    if (maxCroswalkCount <= 0 && maxCroswalkCount != -1) {
        if (platform::Node* parent = croswalkParent()) parent->SetActive(false);
    } else {
        auto crossings = ActiveUnder<Croswalk>(croswalkParent());
        DestroyWhere(crossings, offScreen);
        if (maxCroswalkCount != -1) ThinOut(crossings, maxCroswalkCount);
        // A kept crossing clears what its pedestrians would walk into.
        for (auto& crossing : crossings) {
            if (!crossing) continue;
            for (auto& light : crossing->lights)
                if (light) platform::DestroyImmediate(&light->node());
            for (auto& car : crossing->cars)
                if (car) platform::DestroyImmediate(&car->node());
        }
    }

    if (maxLightCount <= 0 && maxLightCount != -1) {
        if (platform::Node* parent = trafficLightParent()) parent->SetActive(false);
    } else {
        auto lights = ActiveUnder<TrafficLight>(trafficLightParent());
        DestroyWhere(lights, offScreen);
        if (maxLightCount != -1) {
            ThinOut(lights, maxLightCount);
            for (auto& light : lights)
                if (light) light->UpdateInEditMode();
        }
    }

    std::vector<platform::Ref<CarWithAI>> cars;
    if (platform::Scene* s = scene())
        for (CarWithAI* car : s->FindObjectsOfType<CarWithAI>()) cars.emplace_back(car);
    DestroyWhere(cars, [&](const CarWithAI& car) { return offScreen(car) || car.IntersectionNo != -1; });
    cars = Shuffle(cars);
    ThinOut(cars, maxCarCount);
    for (auto& car : cars) {
        if (!car) continue;
        car->direcitons.clear();
        AddExitPathForCar(*car, false);
        car->SetSelector();
    }

    std::vector<CarSlot*> slots;
    if (platform::Node* parent = slotParent()) slots = parent->GetComponentsInChildren<CarSlot>();
    for (CarSlot* slot : slots) slot->IsInScreen = IsInScreen(slot->node().position(), false);
    general->Spawners.clear();
    for (CarSlot* slot : slots) {
        slot->spawnebleRoadIndicies.clear();
        if (slot->IsInScreen) continue;
        // Only roads towards the view: a spawned car enters where the player sees it.
        if (slot->Forward && slot->Forward->IsInScreen) slot->spawnebleRoadIndicies.push_back(0);
        if (slot->Right && slot->Right->IsInScreen) slot->spawnebleRoadIndicies.push_back(1);
        if (slot->Left && slot->Left->IsInScreen) slot->spawnebleRoadIndicies.push_back(2);
        if (!slot->spawnebleRoadIndicies.empty()) general->Spawners.emplace_back(slot);
    }
}

void LevelGenerator::SetEnv(int envIndex) { (void)envIndex; }
void LevelGenerator::RevertLevel() {}
void LevelGenerator::SaveLevel() {}
