/*
 * Checks that a spawner sends out parked cars one by one as its slot empties, and that a car skin
 * switches its outline on and off. The spawner is driven only through RemoveCar() on the slot,
 * whose OnSlotEmpty list it joins and leaves.
 */
#include <gtest/gtest.h>

#include "game/road/CarSlot.h"
#include "game/vehicles/CarSkin.h"
#include "game/vehicles/CarSpawner.h"
#include "game/vehicles/CarWithAI.h"
#include "support/RoadFixture.h"
#include "support/SceneFixture.h"

namespace {

using testing_support::RoadFixture;

// Records each speed passed to Move() and then runs the real one, so the car still behaves as a
// normal car.
struct ProbeCar : CarWithAI {
    std::vector<float> moves;
    void Move(float baseSpeed) override {
        moves.push_back(baseSpeed);
        CarWithAI::Move(baseSpeed);
    }
};

class VehicleComponentsTest : public testing_support::SceneFixture {};

TEST_F(VehicleComponentsTest, ASpawnerSendsItsLastParkedCarEachTimeItsSlotEmpties) {
    RoadFixture net;
    net.Attach(*scene);
    CarWithAI& blocker = net.AddCar("Blocker", net.SS->Roads[0].get(), 0.5);
    auto& first = net.AddCar<ProbeCar>("First", net.SS->Roads[0].get(), 0);
    auto& second = net.AddCar<ProbeCar>("Second", net.SS->Roads[0].get(), 0);
    for (CarWithAI* parked : {static_cast<CarWithAI*>(&first), static_cast<CarWithAI*>(&second)}) {
        net.SS->RemoveCar(*parked);  // parked cars wait off the road list
        parked->node().SetActive(false);
    }

    platform::Node& spawnerNode = CreateNode("Spawner");
    // The node stays inactive until `cars` and `targetSlot` are set, so the spawner wakes with a
    // slot whose event it can join.
    spawnerNode.SetActive(false);
    auto& spawner = spawnerNode.AddComponent<CarSpawner>();
    spawner.cars = {platform::Ref<CarWithAI>(&first), platform::Ref<CarWithAI>(&second)};
    spawner.targetSlot.Reset(net.SS);
    spawnerNode.SetActive(true);

    // Blocker is the only car still listed on the slot, so removing it empties the slot. Second is
    // last in `cars` and goes first, with speed 0.1.
    net.SS->RemoveCar(blocker);
    EXPECT_TRUE(second.node().activeSelf());
    EXPECT_EQ(second.moves, (std::vector<float>{0.1f}));
    EXPECT_FALSE(first.node().activeSelf());
    ASSERT_EQ(spawner.cars.size(), 1u);

    // The car just sent had joined the slot, so taking it off empties the slot again and First
    // follows.
    net.SS->RemoveCar(second);
    EXPECT_TRUE(first.node().activeSelf());
    EXPECT_EQ(first.moves.size(), 1u);
    EXPECT_TRUE(spawner.cars.empty());
    net.SS->RemoveCar(first);  // nothing left to send
    EXPECT_TRUE(spawner.cars.empty());

    platform::DestroyImmediate(&spawnerNode);
    EXPECT_TRUE(net.SS->OnSlotEmpty.Empty()) << "a destroyed spawner leaves the slot's list";
}

TEST_F(VehicleComponentsTest, OutlineIsSixPixelsInTheGivenColour) {
    platform::Node& body = CreateNode("Body");
    auto& skin = body.AddComponent<CarSkin>();
    auto& outline = body.AddComponent<platform::Outline>();
    outline.setEnabled(false);
    skin.Outline.Reset(&outline);
    skin.SetOutline(platform::Color(1, 0, 0, 1));
    EXPECT_TRUE(outline.enabled());
    EXPECT_EQ(outline.width, 6);
    EXPECT_EQ(outline.color, platform::Color(1, 0, 0, 1));
    skin.HideOutline();
    EXPECT_FALSE(outline.enabled());
    EXPECT_EQ(CarSkin::frontLeft, 1);
    EXPECT_EQ(CarSkin::backRight, 2);
    EXPECT_EQ(CarSkin::backLeft, 3);
}

}  // namespace
