/*
 * Checks a road network built in code against the JSON saved for it, and checks that the saved
 * network comes up with its cars in the right state. The kCars table drives both tests: the first
 * places cars from it, saves the network and the two car bodies and compares the text with the
 * committed copies; the second instantiates the committed network and expects the same slots,
 * roads, percents and arrows. A change in the table therefore needs the fixtures saved again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/GameTypes.h"
#include "game/road/CarSlot.h"
#include "game/vehicles/CarSkin.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/Template.h"
#include "platform/content/TypeRegistry.h"
#include "support/RoadFixture.h"
#include "support/SceneFixture.h"
#include "support/TempDataFolder.h"

// The committed network file is the code network of RoadFixture, saved with four
// placed cars. Rebuild it after changing the fixture with
//   CRASHROADS_UPDATE_FIXTURES=1 build/tests/test_game_road --gtest_filter='RoadNetworkFile*'

namespace {

using testing_support::RoadFixture;

const std::filesystem::path kFixtures = std::filesystem::path(CRASHROADS_SOURCE_DIR) / "tests" / "fixtures";
// Paths are relative, so the same name finds the committed copy under kFixtures and the new one
// under the save target.
const char* const kFiles[] = {"roads/TwoJunctions.json", "bodies/Car.json", "bodies/Truck.json"};

struct PlacedCar {
    const char* name;
    const char* slot;
    Direction road;
    double percent;
    std::vector<Direction> route;
    const char* arrow;
    bool waiting;
};

// Junction 0 lets cars from W0 in; junction 1 lets nobody in.
const PlacedCar kCars[] = {
    {"Waiting", "S0", Direction::FORWARD, 0.02, {Direction::FORWARD, Direction::LEFT}, "Forward", true},
    {"Through", "W0", Direction::LEFT, 0.02, {Direction::LEFT}, "Left", false},
    {"Cruiser", "SS", Direction::FORWARD, 0.5, {Direction::RIGHT}, "Right", false},
    {"Queued", "S1", Direction::RIGHT, 0.03, {}, "Forward", true},
};

// Reads in binary so that line endings take part in the comparison. A file that can't be opened
// gives an empty string, which the caller treats as missing.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RoadNetworkFileTest : public testing_support::SceneFixture {
protected:
    RoadNetworkFileTest() { RegisterGameTypes(platform::TypeRegistry::Global()); }
};

TEST_F(RoadNetworkFileTest, TheFileIsTheCodeNetworkSaved) {
    RoadFixture net;
    for (const PlacedCar& c : kCars) {
        CarSlot* slot = nullptr;
        for (CarSlot* s : net.all)
            if (s->node().name == c.slot) slot = s;
        ASSERT_TRUE(slot) << c.slot;
        net.AddCar(c.name, slot->Roads[DirectionIndex(c.road)].get(), c.percent, c.route);
    }
    auto carBody = net.catalogue->carSkins.at(0).asset();
    auto truckBody = net.catalogue->TruckSkin.asset();
    platform::Template network(net.Release());

    const bool update = std::getenv("CRASHROADS_UPDATE_FIXTURES") != nullptr;
    testing_support::TempDataFolder temp;
    // With the variable set, Save writes over the committed files and the comparison below reads
    // those same files twice. Otherwise the committed files are just read.
    const std::filesystem::path target = update ? kFixtures : temp.path();
    platform::AssetDatabase out(target.string());
    ASSERT_TRUE(out.Save(*carBody, "bodies/Car.json"));
    ASSERT_TRUE(out.Save(*truckBody, "bodies/Truck.json"));
    ASSERT_TRUE(out.Save(network, "roads/TwoJunctions.json"));
    for (const char* file : kFiles) {
        const std::string committed = ReadText(kFixtures / file);
        ASSERT_FALSE(committed.empty()) << file << " is missing";
        EXPECT_EQ(ReadText(target / file), committed) << file << " differs from the code network";
    }
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(RoadNetworkFileTest, TheLoadedNetworkSeatsItsCarsShowsTheirTurnsAndHoldsThemOffTheSources) {
    platform::AssetDatabase assets(kFixtures.string());
    platform::Node* level = assets.Instantiate("roads/TwoJunctions.json", *scene);
    ASSERT_TRUE(level);
    Step();
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    for (const PlacedCar& c : kCars) {
        SCOPED_TRACE(c.name);
        platform::Node* node = level->Find(std::string("Cars/") + c.name);
        ASSERT_TRUE(node);
        auto* car = node->GetComponent<CarWithAI>();
        ASSERT_TRUE(car);
        ASSERT_TRUE(car->CurrentSlot());
        EXPECT_EQ(car->CurrentSlot()->node().name, c.slot);
        EXPECT_EQ(car->CurrentSlot()->GetDirectionOfSpline(car->CurrentRoad()), c.road);
        const auto& vehicles = car->CurrentSlot()->Vehicles;
        EXPECT_TRUE(std::any_of(vehicles.begin(), vehicles.end(), [&](const auto& v) { return v.get() == car; }));
        // One step has run since loading, so the tolerance also means that a car free to go, such
        // as Cruiser at 0.5, has moved by no more than 0.001.
        EXPECT_NEAR(car->splineFollower->percent(), c.percent, 1e-3);
        EXPECT_EQ(car->IsStoppedByIntersection, c.waiting);
        ASSERT_TRUE(car->currentCarSkin);
        EXPECT_EQ(car->currentCarSkin->node().name, "Car Body");
        // Counting the active arrows catches a car that shows two turns or none. The arrow is that
        // of the first route entry: Waiting has FORWARD then LEFT and shows Forward. Queued, with
        // an empty route, shows Forward too.
        int shown = 0;
        for (const auto& arrow : car->currentCarSkin->directions) {
            if (arrow->activeSelf()) {
                ++shown;
                EXPECT_EQ(arrow->name, c.arrow);
            }
        }
        EXPECT_EQ(shown, 1);
    }
}

}  // namespace
