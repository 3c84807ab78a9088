/*
 * Turns the cars found in the scene into text lines for a report. CarSummary reads slot, road and
 * intersection state from the car itself, takes the arrow from ArrowName, and writes "none" for
 * whatever is absent.
 */
#include "dev/CarSummary.h"

#include "game/road/CarSlot.h"
#include "game/vehicles/CarSkin.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/core/Scene.h"

namespace dev {

namespace {

const char* ArrowName(const CarWithAI& car) {
    static const char* const names[] = {"FORWARD", "RIGHT", "LEFT"};
    if (!car.currentCarSkin) return "none";
    const auto& arrows = car.currentCarSkin->directions;
    const char* shown = "none";
    // The scan goes on past the first active arrow: with entries 0 and 2 active, shown becomes
    // "FORWARD" and the second hit returns "several". The index picks the name, so directions must
    // keep the order forward, right, left.
    for (std::size_t i = 0; i < arrows.size(); ++i) {
        if (!arrows[i] || !arrows[i]->activeSelf()) continue;
        if (shown != std::string_view("none")) return "several";
        shown = i < 3 ? names[i] : "other";
    }
    return shown;
}

}  // namespace

std::vector<std::string> CarSummary(const platform::Scene& scene) {
    std::vector<std::string> lines;
    for (const CarWithAI* car : scene.FindObjectsOfType<CarWithAI>()) {
        const CarSlot* slot = car->CurrentSlot();
        const platform::SplinePath* road = car->CurrentRoad();
        std::string line = "car " + car->node().name;
        line += ": slot " + (slot ? slot->node().name : std::string("none"));
        line += ", road " + (road ? road->node().name : std::string("none"));
        line += ", arrow " + std::string(ArrowName(*car));
        line += car->IsStoppedByIntersection ? ", waiting" : ", not waiting";
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace dev
