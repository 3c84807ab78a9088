/*
 * Logs car behaviour as differences between frames. Frame takes a snapshot of each car, compares
 * it with the one stored under its instance id, and passes the joined changes to Note, which adds
 * the frame and time. Frame should run once per frame, since a state that comes and goes between
 * two calls leaves no trace.
 */
#include "dev/DrivingReport.h"

#include <vector>

#include "game/road/CarSlot.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace dev {

void DrivingReport::Note(const std::string& text) {
    std::fprintf(out, "frame %4d t=%6.3f  %s\n", platform::Time::frameCount(), platform::Time::timeAsDouble(),
                 text.c_str());
}

void DrivingReport::Frame(const platform::Scene& scene) {
    for (const CarWithAI* car : scene.FindObjectsOfType<CarWithAI>()) {
        State now;
        now.moving = car->CurrentSpeed() > 0;
        now.braking = car->IsBreaking;
        now.held = car->IsStoppedByIntersection;
        now.triggered = car->isTriggered;
        now.tappedForSpeed = car->isTappedForSpeed;
        now.tappedForStop = car->isTappedForStop;
        now.slot = car->CurrentSlot() ? car->CurrentSlot()->node().name : "none";
        const auto known = cars.find(car->GetInstanceID());
        // A car seen for the first time is compared with an all-false state, so one already
        // rolling reports both its slot and "started". The old state is copied before the map
        // entry is overwritten below.
        const State before = known == cars.end() ? State{} : known->second;
        const bool first = known == cars.end();
        cars[car->GetInstanceID()] = now;

        std::vector<std::string> changes;
        if (first) changes.push_back("on " + now.slot);
        if (now.tappedForSpeed && !before.tappedForSpeed) changes.push_back("tapped while standing: sent off");
        if (now.tappedForStop && !before.tappedForStop) changes.push_back("tapped while moving: brakes to a stop");
        // When a tap to set off coincides with the trigger, only the tap is reported as the cause.
        if (now.triggered && !before.triggered && !now.tappedForSpeed) changes.push_back("triggered by the car ahead");
        if (!first && now.slot != before.slot) changes.push_back("enters " + now.slot);
        if (now.held && !before.held) changes.push_back("held by its junction");
        if (now.moving && !before.moving) changes.push_back("started");
        if (!now.moving && before.moving) changes.push_back("stopped");
        if (now.braking && !before.braking) changes.push_back("braking");
        // Brakes released at a standstill stay unreported, because "stopped" already covers the
        // halt.
        if (!now.braking && before.braking && now.moving) changes.push_back("brakes off");
        if (changes.empty()) continue;
        char speed[32];
        std::snprintf(speed, sizeof speed, " (speed %.2f)", car->CurrentSpeed());
        std::string line = "car " + car->node().name + ":";
        for (std::size_t i = 0; i < changes.size(); ++i) line += (i ? ", " : " ") + changes[i];
        Note(line + speed);
    }
}

}  // namespace dev
