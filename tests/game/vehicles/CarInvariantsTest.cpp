#include <gtest/gtest.h>

#include "game/road/CarSlot.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/spline/SplineFollower.h"
#include "support/DrivingFixture.h"

// The invariants the game checks every frame in builds with asserts on: a broken one
// stops the game at once with its message.

namespace {

class CarInvariantsDeathTest : public testing_support::DrivingFixture {
protected:
    void SetUp() override {
#ifdef NDEBUG
        GTEST_SKIP() << "release builds check no invariants";
#endif
    }

    /// A car driving down the long lane, listed by L0.
    CarWithAI& Driving() {
        CarWithAI& car = LaneCar("Car", 10);
        Step();
        car.Move(10);
        Step();
        return car;
    }
};

TEST_F(CarInvariantsDeathTest, AKeptRuleCostsNothingAndABrokenOneStopsTheGame) {
    CarWithAI& car = Driving();
    ASSERT_EQ(car.CurrentSlot(), net.L0);
    EXPECT_EQ(car.slotListings, 1);
    Step(30);  // every rule kept: frames run on

    EXPECT_DEATH(
        {
            net.E0->AddCar(car);
            Step();
        },
        "a car is not listed by exactly one slot");
    EXPECT_DEATH(
        {
            car.IsCrashed = true;
            Step();
        },
        "a crashed car is driving");
    EXPECT_DEATH(
        {
            flow->MoveCount = 0;
            flow->UseMove();
        },
        "a move was used with none left");
}

}  // namespace
