#pragma once

#include "game/flow/CrashStreakUI.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/core/Time.h"
#include "support/RoadFixture.h"
#include "support/SceneFixture.h"

namespace testing_support {

/// The road fixture as a level in play: LevelContent on the level root, and a game
/// flow node with UIManager (3 moves) and CrashStreakUI. Frames are 1/60 s.
class DrivingFixture : public SceneFixture {
protected:
    DrivingFixture() {
        level = &net.root()->AddComponent<LevelContent>();
        net.Attach(*scene);
        platform::Node& flowNode = CreateNode("Flow");
        flow = &flowNode.AddComponent<UIManager>();
        // A level already in play: the controller's start-up would open the menu and block taps.
        flow->setEnabled(false);
        flow->MoveCount = 3;
        streak = &flowNode.AddComponent<CrashStreakUI>();
    }

    /// A car standing on the long lane `distance` units from its start.
    CarWithAI& LaneCar(const char* name, double distance) {
        platform::SplinePath* lane = net.L0->Roads[0].get();
        return net.AddCar(name, lane, distance / lane->length());
    }
    /// A car that never runs its own driving step: a fixed obstacle or a car driven by
    /// hand at `speed`.
    CarWithAI& Obstacle(const char* name, double distance, float speed = 0) {
        CarWithAI& car = LaneCar(name, distance);
        car.setEnabled(false);
        // Its Start, which seats the follower, will not run.
        car.splineFollower->spline.Reset(car.CurrentRoad());
        car.splineFollower->SetPercent(car.nearestPercent);
        car.splineFollower->followSpeed = speed;
        return car;
    }
    /// Distance driven on the current road.
    static double Driven(const CarWithAI& car) {
        return car.splineFollower->percent() * car.CurrentRoad()->length();
    }

    RoadFixture net{true};
    LevelContent* level = nullptr;
    UIManager* flow = nullptr;
    CrashStreakUI* streak = nullptr;
};

}  // namespace testing_support
