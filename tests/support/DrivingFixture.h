#pragma once

#include "game/vehicles/CarWithAI.h"
#include "platform/core/Time.h"
#include "support/LevelFixture.h"

namespace testing_support {

/// The level fixture for driving on the long lane, with 3 moves. Frames are 1/60 s.
class DrivingFixture : public LevelFixture {
protected:
    DrivingFixture() {
        // A level already in play: the controller's start-up would open the menu and block taps.
        flow->setEnabled(false);
        flow->MoveCount = 3;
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
};

}  // namespace testing_support
