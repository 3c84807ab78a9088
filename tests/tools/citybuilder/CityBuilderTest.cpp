/*
 * Checks the road network descriptions and the levels built from them. Descriptions pass through
 * NetworkPlans::Read, which either reports a fault or yields plans whose layouts LevelBuilder
 * turns into a node tree. The tests then look slots up by node name and follow their links and
 * positions. Small descriptions written in the tests pin down single junction rules, while the
 * shipped networks are checked as graphs. In these layouts east is +x and north is +z.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "LevelBuilder.h"
#include "NetworkPlans.h"
#include "game/GameTypes.h"
#include "game/road/CarSlot.h"
#include "game/road/SlotMapGenerator.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/DefaultContentFolder.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Node.h"
#include "platform/core/Statics.h"

namespace {

// Wraps junction objects, separated by commas, into a description with one network. The extra text
// lands right after the style, so it must bring its own leading comma, as in , "rail": "low". An
// empty junctions string gives an empty array.
std::string Wrap(const std::string& junctions, const std::string& extra = "") {
    return R"({"networks": [{"name": "Test", "style": "City")" + extra + R"(, "junctions": [)" + junctions + "]}]}";
}

TEST(NetworkPlansTest, FaultsOfADescriptionSayWhatIsWrong) {
    const struct {
        std::string text;
        const char* says;
    } cases[] = {
        {"[]", "\"networks\" array"},
        {R"({"networks": [{"name": "Test", "junctions": []}]})", "needs \"name\", \"style\""},
        {R"({"networks": [{"name": "Test", "style": "Moon", "junctions": [{"at": [0, 0]}]}]})", "style is City"},
        {Wrap(""), "no junctions"},
        {Wrap(R"({"at": [0]})"), "needs \"at\""},
        {Wrap(R"({"at": [0, 0], "lanes": 2})"), "unknown key 'lanes'"},
        {Wrap(R"({"at": [0, 0], "arms": "NEX"})"), "'X' is not an arm"},
        {Wrap(R"({"at": [0, 0], "in": {"Q": 1}})"), "not an arm letter"},
        {Wrap(R"({"at": [0, 0], "arms": "NEW"})"), "source arm has no lane in"},
        {Wrap(R"({"at": [0, 0], "in": {"N": 3}})"), "0 to 2 lanes"},
        {Wrap(R"({"at": [0, 0], "in": {"N": 0}, "out": {"N": 0}})"), "an arm has no lane"},
        {Wrap(R"({"at": [0, 0], "out": {"N": 0, "E": 0, "S": 0, "W": 0}})"), "no lane leaves it"},
        {Wrap(R"({"at": [0, 0], "ring": 12, "in": {"N": 2}})"), "one lane each way"},
        {Wrap(R"({"at": [0, 0], "ring": 4})"), "radius of 8 or more"},
        // The east arm sends two lanes where its neighbour takes one.
        {Wrap(R"({"at": [0, 0], "out": {"E": 2}}, {"at": [60, 0]})"), "do not match those of junction 1"},
        {Wrap(R"({"at": [0, 0]}, {"at": [15, 0]})"), "too close"},
        {Wrap(R"({"at": [0, 0]})", R"(, "rail": "low")"), "\"rail\" is the z"},
    };
    // Each row must be refused with a message containing its phrase. The checks are EXPECTs, so
    // one failing row does not hide the others, and the description is printed to identify it.
    for (const auto& c : cases) {
        std::vector<NetworkPlans::Plan> plans;
        std::string error;
        EXPECT_FALSE(NetworkPlans::Read(c.text, plans, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << "\n  said: " << error;
    }
}

std::vector<NetworkPlans::Plan> ShippedPlans() {
    std::ifstream file(std::filesystem::path(CRASHROADS_SOURCE_DIR) / "content/networks/Networks.json");
    // The parentheses around the first iterator matter: without them this line would declare a
    // function instead of reading the file.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<NetworkPlans::Plan> plans;
    std::string error;
    EXPECT_TRUE(NetworkPlans::Read(text, plans, error)) << error;
    return plans;
}

/// Builds a layout's general level with plain cars and no props.
class BuiltNetwork {
public:
    explicit BuiltNetwork(const CityLayout& layout) : assets(platform::DefaultContentFolder()) {
        platform::Statics::ResetAll();
        // The lights, walkers and trains are copied from the content's templates.
        RegisterGameTypes(platform::TypeRegistry::Global());
        // The builder is needed only during construction; the finished tree is owned by root.
        LevelBuilder builder(layout, assets, nullptr);
        root = builder.Build();
        // Slots are filed under their node's name, so names have to be unique within a network: a
        // second slot with the same name would replace the first and escape the checks.
        for (CarSlot* slot : root->Find("Slots")->GetComponentsInChildren<CarSlot>(true))
            byName[slot->node().name] = slot;
        map = root->GetComponent<SlotMapGenerator>();
    }

    // Returns null for an unknown name, which the tests also use to show that a lane was not
    // built.
    CarSlot* Slot(const std::string& name) const {
        const auto it = byName.find(name);
        return it == byName.end() ? nullptr : it->second;
    }
    bool IsSource(const CarSlot* slot) const {
        // IntersectionNo is used as an index below, so slots outside an intersection are turned
        // away first.
        if (!slot->IsIntersection()) return false;
        for (const auto& s : map->Intersections[static_cast<std::size_t>(slot->IntersectionNo)].Sources)
            if (s.get() == slot) return true;
        return false;
    }

    // Declared before root so that it is destroyed after it: the nodes go first, then the assets
    // they were built from. The slot and map pointers below belong to root's tree and are valid
    // only while it lives.
    platform::AssetDatabase assets;
    std::unique_ptr<platform::Node> root;
    std::map<std::string, CarSlot*> byName;
    SlotMapGenerator* map = nullptr;
};

// Reads a description with a single junction. A function that returns a value cannot use ASSERT,
// so a failed read is recorded and an empty layout returned instead of indexing an empty list.
CityLayout OneJunction(const std::string& junction) {
    std::vector<NetworkPlans::Plan> plans;
    std::string error;
    EXPECT_TRUE(NetworkPlans::Read(Wrap(junction), plans, error)) << error;
    return plans.empty() ? CityLayout{} : plans[0].layout;
}

TEST(CityBuilderTest, ARoundaboutGoesRoundAnticlockwiseAndItsEntriesGiveWay) {
    const CityLayout layout = OneJunction(R"({"at": [0, 0], "arms": "NES", "source": "S", "ring": 12})");
    const BuiltNetwork net(layout);
    ASSERT_EQ(net.map->Intersections.size(), 3u) << "one intersection per arm";
    // Anticlockwise from above: east, then north, then (no west arm) south.
    const std::vector<std::string> order = {"E", "N", "S"};
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::string arm = "J0 " + order[k];
        // Each arm has two ring slots: one where cars leave the ring or stay on it, and one just
        // after it where the arm's entry joins.
        CarSlot* ring = net.Slot(arm + " ring");
        CarSlot* on = net.Slot(arm + " ring on");
        CarSlot* entry = net.Slot(arm + " in");
        ASSERT_TRUE(ring && on && entry) << arm;
        SCOPED_TRACE(arm);
        EXPECT_TRUE(net.IsSource(ring)) << "the ring never waits";
        EXPECT_EQ(ring->Forward.get(), on);
        EXPECT_EQ(ring->Right.get(), net.Slot(arm + " out"));
        // The remainder closes the circle: after S, k is 2 and (2 + 1) % 3 is 0, which leads back
        // to E.
        EXPECT_EQ(on->Forward.get(), net.Slot("J0 " + order[(k + 1) % order.size()] + " ring"));
        EXPECT_EQ(ring->IntersectionNo, entry->IntersectionNo);
        // The entry's one road turns onto the ring after the arm.
        EXPECT_EQ(entry->Right.get(), on);
        EXPECT_FALSE(entry->Forward || entry->Left);
        // Ring slots are sources at every arm, but an entry is one only on the arm named as the
        // source.
        EXPECT_EQ(net.IsSource(entry), order[k] == "S");
        // The ring heads anticlockwise: its forward turns left of the way out from the centre.
        const glm::vec3 outward = glm::normalize(ring->node().position());
        const glm::vec3 f = ring->node().forward();
        // This is positive when forward points left of outward. On the east arm outward is (1, 0,
        // 0) and an anticlockwise heading is (0, 0, 1), giving 1; the opposite heading gives -1.
        // Above 0.9 allows about 25 degrees off the perpendicular.
        EXPECT_GT(outward.x * f.z - outward.z * f.x, 0.9f);
        // The junction is at the origin, so a slot's distance from there is the ring's radius.
        EXPECT_NEAR(glm::length(ring->node().position()), 12.0f, 1e-3f);
    }
}

TEST(CityBuilderTest, AWideApproachTurnsLeftFromTheMiddleLaneAndRightFromTheKerbLane) {
    const BuiltNetwork net(OneJunction(R"({"at": [0, 0], "in": {"S": 2}, "out": {"N": 2}})"));
    CarSlot* inner = net.Slot("J0 S in");
    CarSlot* kerb = net.Slot("J0 S in 2");
    ASSERT_TRUE(inner && kerb);
    // Both lanes go straight on, each into its own lane on the far side. Only the turns are
    // divided, so that neither lane has to cross the other.
    EXPECT_EQ(inner->Forward.get(), net.Slot("J0 N out"));
    EXPECT_EQ(kerb->Forward.get(), net.Slot("J0 N out 2"));
    EXPECT_EQ(inner->Left.get(), net.Slot("J0 W out"));
    EXPECT_FALSE(inner->Right);
    EXPECT_EQ(kerb->Right.get(), net.Slot("J0 E out"));
    EXPECT_FALSE(kerb->Left);
    // The kerb lane lies a lane's width further right than the middle one, the one lane
    // out a lane's width left of it.
    EXPECT_NEAR(kerb->node().position().x - inner->node().position().x, CityLayout::kLaneWidth, 1e-4f);
    EXPECT_NEAR(inner->node().position().x - net.Slot("J0 S out")->node().position().x, CityLayout::kLaneWidth, 1e-4f);
}

TEST(CityBuilderTest, AOneWayStreetHasItsLaneOnItsMiddleLineAndNoWayBack) {
    const BuiltNetwork net(OneJunction(R"({"at": [0, 0], "source": "W", "in": {"E": 0}, "out": {"W": 0}})"));
    // Zero lanes means that no slot exists at all, not one without links.
    EXPECT_FALSE(net.Slot("J0 W out"));
    EXPECT_FALSE(net.Slot("J0 E in"));
    CarSlot* in = net.Slot("J0 W in");
    ASSERT_TRUE(in);
    // With no opposite lane to share the street, the lane is not shifted sideways. The street runs
    // along x, so its middle line is z = 0.
    EXPECT_NEAR(in->node().position().z, 0.0f, 1e-4f);
    EXPECT_EQ(in->Forward.get(), net.Slot("J0 E out"));
    // Turning right from the north arm would go back up the one-way street.
    CarSlot* north = net.Slot("J0 N in");
    ASSERT_TRUE(north);
    // A car from the north drives south, so its right is west, where no lane leaves, and its left
    // is east.
    EXPECT_FALSE(north->Right);
    EXPECT_EQ(north->Left.get(), net.Slot("J0 E out"));
}

// Every network shipped: each slot has somewhere to go but the ends, and from every
// slot a car can reach the edge of the map, so no route is a trap.
TEST(CityBuilderTest, EveryShippedNetworkLeadsFromEverySlotToTheEdgeOfTheMap) {
    const std::vector<NetworkPlans::Plan> plans = ShippedPlans();
    // Stops here if the file could not be read, since the loop below would otherwise pass with
    // nothing to check.
    ASSERT_GE(plans.size(), 12u);
    for (const NetworkPlans::Plan& plan : plans) {
        SCOPED_TRACE(plan.layout.name);
        const BuiltNetwork net(plan.layout);
        std::set<const CarSlot*> reachesEnd;
        // The links reversed: for each slot, the slots that lead directly to it. This lets one
        // search from the ends answer the question for every slot.
        std::map<const CarSlot*, std::vector<const CarSlot*>> before;
        for (const auto& [name, slot] : net.byName) {
            bool any = false;
            // NextSlots and Roads share their index, so a link in one direction needs a road in
            // the same direction.
            for (std::size_t d = 0; d < 3; ++d) {
                if (!slot->NextSlots[d]) continue;
                any = true;
                EXPECT_TRUE(slot->Roads[d]) << name;
                before[slot->NextSlots[d].get()].push_back(slot);
            }
            if (!any) {
                // A dead end in the wrong place is reported here and still counted as an end, so
                // the slots leading to it are not reported as well.
                EXPECT_NE(name.find(" end"), std::string::npos) << name << " leads nowhere";
                reachesEnd.insert(slot);
            }
        }
        std::vector<const CarSlot*> todo(reachesEnd.begin(), reachesEnd.end());
        // Walks backwards from the ends. For A to B to an end, the end adds B and B adds A. A slot
        // is queued only when newly inserted, so loops such as roundabouts cannot keep the search
        // running.
        while (!todo.empty()) {
            const CarSlot* s = todo.back();
            todo.pop_back();
            for (const CarSlot* b : before[s])
                if (reachesEnd.insert(b).second) todo.push_back(b);
        }
        for (const auto& [name, slot] : net.byName)
            EXPECT_TRUE(reachesEnd.count(slot)) << name << " never reaches the edge";
    }
}

}  // namespace
