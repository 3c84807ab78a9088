/*
 * Turns a CityLayout into a level's node tree: slots joined by roads, cars, lights, crossings,
 * walkers, trains and the road surface. Build runs the steps in a fixed order, and they share
 * tables indexed by junction and arm: MakeSlots fills them, Connect links the slots and builds the
 * roads, and the Place methods read them. Cars come before crossings and lights before crossings,
 * because a crossing collects the cars and the light already standing there. Choices that look
 * random come from Mix, so the same plan and templates give the same choices.
 */
#include "LevelBuilder.h"

#include "PropMaker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "game/hazards/Pedestriant.h"
#include "game/hazards/TrafficLight.h"
#include "game/hazards/TrainSystem.h"
#include "game/levels/LevelContent.h"
#include "game/road/CarSlot.h"
#include "game/road/Croswalk.h"
#include "game/road/RoadBuilder.h"
#include "game/road/RoadSurface.h"
#include "game/road/SlotMapGenerator.h"
#include "game/vehicles/CarSkin.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/CopyTree.h"
#include "platform/content/Template.h"
#include "platform/core/Node.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using platform::Node;

namespace {

constexpr int kVehicleLayer = 8;
constexpr float kLane = CityLayout::kLaneWidth * 0.5f;  // lane centre from the road's middle
constexpr float kH = CityLayout::kJunctionHalf;
// Distance along the road between the positions of queued cars.
constexpr float kCarSpacing = 6.5f;

/// A fixed scramble of small numbers, so the choices of what stands where look random
/// but are the same on every run.
unsigned Mix(unsigned a, unsigned b, unsigned salt) {
    // Unsigned arithmetic wraps on overflow by definition, so the result is the same everywhere.
    // Each kind of choice passes its own salt, which keeps, say, the lights from following the
    // same pattern as the crossings. A new kind of choice needs a salt not yet used, and changing
    // an old one rearranges the levels.
    unsigned h = a * 73856093u ^ b * 19349663u ^ salt * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Degrees about the vertical axis, measured from +z towards +x: north gives 0, east 90, south 180
// and west -90.
float Yaw(const glm::vec3& heading) { return glm::degrees(std::atan2(heading.x, heading.z)); }

const char* kArmNames[4] = {"N", "E", "S", "W"};

}  // namespace

// The car template may be null; MakeCar then assembles a plain car itself.
LevelBuilder::LevelBuilder(const CityLayout& l, platform::AssetDatabase& a, const Node* car)
    : layout(l), assets(a), carTemplate(car) {}

// The slot node belongs to the tree under slots, which Build has to create first. The returned
// reference is what the tables keep, so it holds only while that tree lives.
CarSlot& LevelBuilder::MakeSlot(const std::string& name, const glm::vec3& at, const glm::vec3& heading) {
    Node& n = slots->AddChild(name);
    n.setPosition(at);
    n.setEulerAngles({0, Yaw(heading), 0});
    auto& slot = n.AddComponent<CarSlot>();
    // Stored as in view until the level generator marks what its camera sees, so the
    // general level plays as it stands and its first routes run to the map's edge.
    slot.IsInScreen = true;
    auto& volume = n.AddComponent<platform::BoxCollider>();
    volume.isTrigger = true;
    volume.size = {3, 1, 3};
    ++made.slots;
    return slot;
}

// Makes the slots of all junctions before any are linked, because ConnectOut reaches into the
// tables of the neighbouring junction. It also hands out the intersection numbers: a plain
// junction takes one, a roundabout one for each arm. A plain junction, a four-armed roundabout and
// another plain junction get 0, 1 to 4, and 5.
void LevelBuilder::MakeSlots() {
    const std::size_t count = layout.junctions.size();
    // Emptying the tables drops pointers left from an earlier Build. An arm that does not exist
    // keeps empty lane lists and null ring slots, which later steps rely on to skip it.
    approach.assign(count, {});
    exit.assign(count, {});
    entry.assign(count, {});
    deadEnd.assign(count, {});
    ring.assign(count, {});
    ringOn.assign(count, {});
    firstIntersection.assign(count, 0);
    int intersections = 0;
    for (std::size_t j = 0; j < count; ++j) {
        const CityLayout::Junction& junction = layout.junctions[j];
        // Set before MakeRing, which starts numbering its arms from here.
        firstIntersection[j] = intersections;
        const float half = CityLayout::Half(junction);
        for (int a = 0; a < 4; ++a) {
            const auto arm = static_cast<std::size_t>(a);
            if (!junction.arms[arm]) continue;
            const glm::vec3 out = CityLayout::Out(a);
            const glm::vec3 in = -out;
            // Both directions are placed along the right of the heading in, as LaneOffset expects;
            // lanes out have negative offsets and so land on the other side.
            const glm::vec3 side = CityLayout::RightOf(in);
            const std::string base = "J" + std::to_string(j) + " " + kArmNames[a];
            // A second lane is named by its number, so a plain street keeps its names.
            auto lane = [](const std::string& name, int k) {
                return k == 0 ? name : name + " " + std::to_string(k + 1);
            };
            const glm::vec3 edge = junction.centre + out * half;
            // Lane 0 lies nearest the middle line. For lanes out, index k becomes lane -1 - k, so
            // k = 0 is again the one by the middle.
            for (int k = 0; k < junction.lanesIn[arm]; ++k) {
                CarSlot& ap = MakeSlot(lane(base + " in", k), edge + side * CityLayout::LaneOffset(junction, a, k), in);
                approach[j][arm].push_back(&ap);
            }
            for (int k = 0; k < junction.lanesOut[arm]; ++k)
                exit[j][arm].push_back(
                    &MakeSlot(lane(base + " out", k), edge + side * CityLayout::LaneOffset(junction, a, -1 - k), out));
            // Only an arm that leads off the map needs slots at its far end: entries where cars
            // come in and ends where they leave. Elsewhere the neighbour's own slots close the
            // road. The far end is half + 48 from the centre, the same as ArmLength gives.
            if (layout.Neighbour(static_cast<int>(j), a).junction < 0) {
                const glm::vec3 far = junction.centre + out * (half + CityLayout::kStub);
                for (int k = 0; k < junction.lanesIn[arm]; ++k)
                    entry[j][arm].push_back(
                        &MakeSlot(lane(base + " entry", k), far + side * CityLayout::LaneOffset(junction, a, k), in));
                for (int k = 0; k < junction.lanesOut[arm]; ++k)
                    deadEnd[j][arm].push_back(&MakeSlot(lane(base + " end", k),
                                                        far + side * CityLayout::LaneOffset(junction, a, -1 - k), out));
            }
        }
        // Follows the arm loop because MakeRing also numbers the approach slots made there.
        if (junction.ringRadius > 0) {
            MakeRing(j);
            // Has to match the numbers MakeRing uses up, one for each arm that exists, or the
            // junctions after it would share an intersection.
            intersections += static_cast<int>(std::count(junction.arms.begin(), junction.arms.end(), true));
        } else {
            for (auto& lanes : approach[j])
                for (CarSlot* ap : lanes) ap->IntersectionNo = static_cast<std::int32_t>(intersections);
            // All approaches of a plain junction share one number, as they meet in the same
            // crossing.
            ++intersections;
        }
    }
    made.junctions = static_cast<int>(count);
}

namespace {
/// The angle of an arm on the ground, anticlockwise from +x seen from above.
float ArmAngle(int arm) {
    // East gives 0, north a quarter turn, west a half turn and south minus a quarter turn.
    const glm::vec3 out = CityLayout::Out(arm);
    return std::atan2(out.z, out.x);
}
}  // namespace

// Each arm of a roundabout is an intersection of its own: the ring slot just before the
// arm, which drives on (round the ring or out by the arm), and the arm's entry, which
// waits for the player unless it is the junction's source.
void LevelBuilder::MakeRing(std::size_t j) {
    const CityLayout::Junction& junction = layout.junctions[j];
    // The slots stand 8 along the ring from the arm's middle, turned into an angle by dividing by
    // the radius: radius 16 gives 0.5 radians. With arms a quarter turn apart, the radius must
    // exceed about 10.2, or the slots after one arm would pass those before the next.
    const float r = junction.ringRadius;
    // Ring slots stand this far round the ring from the arm's middle, either side.
    const float spread = (CityLayout::kLaneWidth * 1.5f + 2) / r;
    int number = firstIntersection[j];
    for (int a = 0; a < 4; ++a) {
        const auto arm = static_cast<std::size_t>(a);
        if (!junction.arms[arm]) continue;
        const std::string base = "J" + std::to_string(j) + " " + kArmNames[a];
        auto onRing = [&](float angle, const std::string& name) -> CarSlot& {
            const glm::vec3 at = junction.centre + glm::vec3(std::cos(angle), 0, std::sin(angle)) * r;
            // The heading is the ring's tangent in the direction of growing angle, which is
            // anticlockwise, so the slots face the way the traffic goes round.
            CarSlot& slot = MakeSlot(name, at, {-std::sin(angle), 0, std::cos(angle)});
            // Ring roads run on the ring itself.
            slot.GeneralCurveRadius = r;
            return slot;
        };
        // Traffic runs towards larger angles, so the slot at minus spread is reached before the
        // arm and the one at plus spread after it.
        CarSlot& before = onRing(ArmAngle(a) - spread, base + " ring");
        before.IntersectionNo = number;
        ring[j][arm] = &before;
        // This slot lies past the arm, so it gets no intersection number here.
        ringOn[j][arm] = &onRing(ArmAngle(a) + spread, base + " ring on");
        // The entry shares its number with the ring slot before the arm, which makes the two a
        // single intersection.
        for (CarSlot* ap : approach[j][arm]) ap->IntersectionNo = number;
        ++number;
    }
}

// Links the lanes leaving the junction by this arm and, at the map's edge, the lanes coming in.
void LevelBuilder::ConnectOut(std::size_t j, std::size_t a) {
    const CityLayout::Link link = layout.Neighbour(static_cast<int>(j), static_cast<int>(a));
    // Indexing the other side by k without a check relies on meeting arms having equal lane
    // counts, which CityLayout::Fault tests. At the map's edge deadEnd was filled from the same
    // count as exit.
    for (std::size_t k = 0; k < exit[j][a].size(); ++k) {
        // Lane k out meets lane k in of the next junction, counted from the middle line.
        CarSlot* next = link.junction >= 0
                            ? approach[static_cast<std::size_t>(link.junction)][static_cast<std::size_t>(link.arm)][k]
                            : deadEnd[j][a][k];
        exit[j][a][k]->Forward.Reset(next);
    }
    // Where the arm meets another junction entry is empty, so nothing happens here.
    for (std::size_t k = 0; k < entry[j][a].size(); ++k) entry[j][a][k]->Forward.Reset(approach[j][a][k]);
}

// Joins the ring into a closed loop. A car at the slot before an arm either goes straight on past
// it or turns right out of the ring; an approach can only turn right into the ring.
void LevelBuilder::ConnectRing(std::size_t j) {
    const CityLayout::Junction& junction = layout.junctions[j];
    for (std::size_t a = 0; a < 4; ++a) {
        if (!junction.arms[a]) continue;
        // Round the ring anticlockwise to the next arm there is.
        std::size_t next = (a + 3) % 4;
        while (!junction.arms[next]) next = (next + 3) % 4;
        // The loop above ends even with a single arm, since it comes back to arm a itself. Arms
        // are numbered clockwise, so stepping by 3 modulo 4 goes anticlockwise: north, west,
        // south, east.
        ring[j][a]->Forward.Reset(ringOn[j][a]);
        // An arm without a lane out leaves the ring slot with only its way on. Lane 0 is enough,
        // because Fault allows a roundabout's arm one lane out at most.
        if (!exit[j][a].empty()) ring[j][a]->Right.Reset(exit[j][a][0]);
        ringOn[j][a]->Forward.Reset(ring[j][next]);
        for (CarSlot* ap : approach[j][a]) ap->Right.Reset(ringOn[j][a]);
        ConnectOut(j, a);
    }
}

// Links the slots of all junctions, then builds the roads. It needs the full tables from
// MakeSlots.
void LevelBuilder::Connect() {
    for (std::size_t j = 0; j < layout.junctions.size(); ++j) {
        const CityLayout::Junction& junction = layout.junctions[j];
        if (junction.ringRadius > 0) {
            ConnectRing(j);
            continue;
        }
        for (std::size_t a = 0; a < 4; ++a) {
            // Heading in from arm a, straight on leaves by the opposite arm, a right
            // turn by the arm after that (clockwise from above), a left by the one before.
            const std::size_t forward = (a + 2) % 4, right = (a + 3) % 4, left = (a + 1) % 4;
            const std::vector<CarSlot*>& lanes = approach[j][a];
            for (std::size_t k = 0; k < lanes.size(); ++k) {
                CarSlot* ap = lanes[k];
                // On a wide approach the lane by the middle turns left, the kerb lane right.
                const bool mayLeft = lanes.size() == 1 || k == 0, mayRight = lanes.size() == 1 || k + 1 == lanes.size();
                auto lane = [&](std::size_t arm, std::size_t wanted) -> CarSlot* {
                    // Picks a lane out, or the outermost there is when fewer exist, or null when
                    // the arm is missing or has none. Two lanes going into a single one therefore
                    // both link to it.
                    const std::vector<CarSlot*>& outs = exit[j][arm];
                    return outs.empty() ? nullptr : outs[std::min(wanted, outs.size() - 1)];
                };
                ap->Forward.Reset(lane(forward, k));
                // Asking for lane lanes.size() means the outermost lane out, by the kerb: with at
                // most two lanes an arm, the index is always clamped to the last.
                if (mayRight) ap->Right.Reset(lane(right, lanes.size()));
                // A left turn lands in lane 0, the one beside the middle line.
                if (mayLeft) ap->Left.Reset(lane(left, 0));
                // A lane that may not go straight on where there is no straight on turns.
                if (!ap->Forward && !ap->Right && !ap->Left) {
                    // For example, the middle lane of a two-lane approach may only go straight on
                    // or left; if neither exists it gets the right turn after all, rather than
                    // being stuck.
                    ap->Right.Reset(lane(right, lanes.size()));
                    ap->Left.Reset(lane(left, 0));
                }
            }
            ConnectOut(j, a);
        }
    }
    // Roads come last, when the links of all slots are in place. PlaceCars takes its roads from
    // the slots, so it can only run after this.
    for (CarSlot* slot : slots->GetComponentsInChildren<CarSlot>(true)) RoadBuilder::BuildRoads(*slot);
}

// Gives a detached car that the caller owns. A copied template needs a CarWithAI on its root,
// because PlaceCar uses that component without a check.
std::unique_ptr<Node> LevelBuilder::MakeCar(const std::string& name) {
    if (carTemplate) {
        auto car = platform::CopyTree(*carTemplate);
        car->name = name;
        return car;
    }
    // Without the game's car template: the car as the road fixtures make it.
    auto car = std::make_unique<Node>(name);
    // The layer and the mask below belong together: the mask has just the bit of this layer set,
    // so cars look for other vehicles only.
    car->layer = kVehicleLayer;
    // This plain car has no audio source, sounds or event channels, unlike one copied from a full
    // template.
    auto& ai = car->AddComponent<CarWithAI>();
    ai.vehicleMask = 1 << kVehicleLayer;
    auto& volume = car->AddComponent<platform::BoxCollider>();
    volume.isTrigger = true;
    volume.center = {0, 0.75f, 0};
    volume.size = {2, 1.5f, 4};
    car->AddComponent<platform::Rigidbody>().isKinematic = true;
    ai.splineFollower.Reset(&car->AddComponent<platform::SplineFollower>());
    Node& rotate = car->AddChild("Rotate");
    ai.rotateParent.Reset(&rotate);
    Node& body = rotate.AddChild("Placeholder");
    auto& skin = body.AddComponent<CarSkin>();
    Node& selector = body.AddChild("Selector");
    skin.SelectorParent.Reset(&selector);
    // The arrows go in the order forward, right, left, the same as in the car bodies, since they
    // are picked by position in the list.
    for (const char* arrow : {"Forward", "Right", "Left"}) skin.directions.emplace_back(&selector.AddChild(arrow));
    ai.currentCarSkin.Reset(&skin);
    return car;
}

// Puts a car at a fraction of the road's length, 0 at its start and 1 at its end. Within 7 of the
// rail line it places nothing and leaves the count alone, so car names stay without gaps.
void LevelBuilder::PlaceCar(platform::SplinePath& road, double percent) {
    const platform::SplineSample at = road.Evaluate(percent);
    if (layout.hasRail && std::fabs(at.position.z - layout.railZ) < 7) return;  // never parked on the rails
    auto carNode = MakeCar("Car " + std::to_string(made.cars));
    // Set again here, so a template saved with another layer still gives a vehicle.
    carNode->layer = kVehicleLayer;
    carNode->SetPositionAndRotation(at.position, at.rotation());
    CarWithAI* car = carNode->GetComponent<CarWithAI>();
    car->defaultRoad.Reset(&road);
    // Both numbers are set to -1 and the list of turns emptied, so a car copied from a template
    // carries over no intersection, group or route.
    car->IntersectionNo = -1;
    car->GroupNo = -1;
    car->direcitons.clear();
    // The plain pointer is taken before the move empties carNode. The cars node owns the car from
    // then on, and PlaceCroswalks reads this list later.
    carNodes.push_back(carNode.get());
    cars->AddChild(std::move(carNode));
    ++made.cars;
}

// Fills the roads that lead into each approach, lane by lane. Arms that let cars flow get spaced
// traffic, the others a queue; on about half of a roundabout's arms a car is also put halfway
// along the road to the next arm.
void LevelBuilder::PlaceCars() {
    for (std::size_t j = 0; j < layout.junctions.size(); ++j) {
        for (std::size_t a = 0; a < 4; ++a) {
            const CityLayout::Link link = layout.Neighbour(static_cast<int>(j), static_cast<int>(a));
            for (std::size_t k = 0; k < approach[j][a].size(); ++k) {
                CarSlot* ap = approach[j][a][k];
                // The road that leads into this approach.
                CarSlot* feeder = k < entry[j][a].size() ? entry[j][a][k] : nullptr;
                // Lane k of the approach is fed by lane k out of the junction at the other end,
                // the reverse of the link ConnectOut makes.
                if (link.junction >= 0)
                    feeder = exit[static_cast<std::size_t>(link.junction)][static_cast<std::size_t>(link.arm)][k];
                // Entry and exit slots have just their forward link, so their first road is the
                // one into this approach.
                platform::SplinePath* in = feeder ? feeder->Roads[0].get() : nullptr;
                // Without a road in, the lane gets no car at all, not even one at the stop line.
                if (!in) continue;
                const double length = in->length();
                // A source lane gets a car 14 before its end and another 30 before it, where the
                // road is long enough. When roll is 0, one case in four, the second is left out.
                const bool isSource = static_cast<int>(a) == layout.junctions[j].source;
                // a + 4 * k gives each arm and lane its own number, so the two lanes of a wide
                // approach roll separately: arm 2 uses 2 and 6.
                const unsigned roll = Mix(static_cast<unsigned>(j), static_cast<unsigned>(a + 4 * k), 1) % 4;
                if (!isSource) {
                    // One car waits at the stop line, more queue behind it.
                    PlaceCar(*ap->GetRoad(Direction::FORWARD), 0.0);
                    // Rolls 0 to 3 give queues of 1, 2, 3 and 1.
                    const int queue = 1 + static_cast<int>(roll % 3);
                    for (int q = 1; q <= queue; ++q) {
                        // Measured back from the road's end, where the car at the stop line
                        // stands: 6.5, 13 and 19.5.
                        const double back = kCarSpacing * q;
                        // Keeps cars more than 6 from the road's start, clear of the junction
                        // behind. On a road 48 long, the second car sits at 1 - 13 / 48, about
                        // 0.73.
                        if (back + 6 < length) PlaceCar(*in, 1.0 - back / length);
                    }
                } else {
                    // Through traffic on its way in, spaced well apart.
                    for (double back : {14.0, 30.0})
                        if (back + 6 < length && (roll != 0 || back < 20)) PlaceCar(*in, 1.0 - back / length);
                }
            }
            // Traffic already going round a roundabout.
            if (CarSlot* on = ringOn[j][a]; on && Mix(static_cast<unsigned>(j), static_cast<unsigned>(a), 8) % 2 == 0)
                PlaceCar(*on->Roads[0].get(), 0.5);
        }
    }
}

// Gives about two in five single-lane approaches of plain junctions a light. It runs before
// PlaceCroswalks, which looks up in lightAt the light of its own arm.
void LevelBuilder::PlaceLights() {
    Node& parent = root->AddChild("TrafficLights");
    // Sized and cleared before any early return, so a lookup for an arm without a light finds
    // null.
    lightAt.assign(layout.junctions.size(), {});
    for (std::size_t j = 0; j < layout.junctions.size(); ++j) {
        // A light guards one lane: none on wide approaches or roundabouts.
        if (layout.junctions[j].ringRadius > 0) continue;
        for (std::size_t a = 0; a < 4; ++a) {
            // This also skips arms that do not exist, whose lists are empty.
            if (approach[j][a].size() != 1) continue;
            CarSlot* ap = approach[j][a][0];
            if (Mix(static_cast<unsigned>(j), static_cast<unsigned>(a), 2) % 5 >= 2) continue;
            auto light = Copy("templates/TrafficLight.json");
            // If the template cannot be copied, no further lights are tried and the level goes on
            // without them.
            if (!light) return;
            light->name = "Light " + ap->node().name;
            const glm::vec3 in = -CityLayout::Out(static_cast<int>(a));
            // The light stands 3.2 right of the lane's middle, which is 1.2 beyond the road's
            // edge, and 0.4 before the stop line.
            light->setPosition(ap->node().position() + CityLayout::RightOf(in) * (kLane + 1.2f) - in * 0.4f);
            light->setEulerAngles({0, Yaw(in), 0});
            auto* tl = light->GetComponent<TrafficLight>();
            tl->slot.Reset(ap);
            const unsigned roll = Mix(static_cast<unsigned>(j), static_cast<unsigned>(a), 3);
            // One roll sets both: its parity decides the first colour, its remainder by 3 a
            // cooldown of 8, 10 or 12.
            tl->IsGreen = roll % 2 == 0;
            tl->timeCooldown = 8.0f + static_cast<float>(roll % 3) * 2.0f;
            // The plain pointer is stored before the move hands the light to its parent.
            lightAt[j][a] = light.get();
            parent.AddChild(std::move(light));
            ++made.lights;
        }
    }
}

// Needs the cars and lights already placed. The parent node is made even if no crossing follows,
// as Build looks it up by name for the road surface.
void LevelBuilder::PlaceCroswalks() {
    Node& parent = root->AddChild("Croswalks");
    constexpr float kAt = kH + 5.0f;  // centre of the crossing from the junction's centre
    for (std::size_t j = 0; j < layout.junctions.size(); ++j) {
        const CityLayout::Junction& junction = layout.junctions[j];
        const glm::vec3 centre = junction.centre;
        // Stripes and walkers fit a two-lane street by a plain junction.
        if (junction.ringRadius > 0) continue;
        for (std::size_t a = 0; a < 4; ++a) {
            // Arms that do not exist fail the lane count too. Of the streets that fit, about one
            // in three gets a crossing.
            if (approach[j][a].size() != 1 || exit[j][a].size() != 1 ||
                Mix(static_cast<unsigned>(j), static_cast<unsigned>(a), 4) % 3 != 0)
                continue;
            // The crossing's middle is 14 from the junction's centre, so a short arm would bring
            // it too near the next junction.
            if (layout.ArmLength(static_cast<int>(j), static_cast<int>(a)) < 30) continue;
            const glm::vec3 out = CityLayout::Out(static_cast<int>(a));
            Node& n = parent.AddChild("Croswalk " + approach[j][a][0]->node().name);
            n.setPosition(centre + out * kAt);
            n.setEulerAngles({0, Yaw(out), 0});
            auto& crossing = n.AddComponent<Croswalk>();
            // Placed cars that would stand on the stripes, and the light it replaces.
            for (Node* car : carNodes) {
                const glm::vec3 d = car->position() - n.position();
                // Distances are taken along the street and across it. Lane centres lie 2 from the
                // middle line, so the limit of one lane width takes in cars on both lanes.
                const float along = std::fabs(glm::dot(d, out));
                const float side = std::fabs(glm::dot(d, CityLayout::RightOf(out)));
                if (along < 4.5f && side < CityLayout::kLaneWidth) crossing.cars.emplace_back(car->GetComponent<CarWithAI>());
            }
            // The light is optional; without one the crossing's list stays empty.
            if (Node* light = lightAt[j][a]) crossing.lights.emplace_back(light->GetComponent<TrafficLight>());

            // A walker crossing to and fro, along one side of the stripes and back by the other.
            const float w = CityLayout::kLaneWidth + CityLayout::kPavement * 0.5f;
            Node& walk = n.AddChild("Walk");
            auto& path = walk.AddComponent<platform::SplinePath>();
            path.type = platform::SplineType::Linear;
            // The points are relative to the crossing, whose x axis runs across the street. They
            // reach 4 + 1.75 = 5.75 either side, the middle of each pavement, and the last repeats
            // the first to close the loop.
            path.SetPoints(std::vector<glm::vec3>{{-w, 0.15f, -0.6f}, {w, 0.15f, -0.6f}, {w, 0.15f, 0.6f}, {-w, 0.15f, 0.6f}, {-w, 0.15f, -0.6f}});
            auto walker = Copy("templates/Pedestrian.json");
            if (!walker) return;
            walker->GetComponent<platform::SplineFollower>()->spline.Reset(&path);
            walker->setLocalPosition({-w, 0.15f, -0.6f});
            n.AddChild(std::move(walker));
            ++made.pedestrians;
            ++made.croswalks;
        }
    }
}

void LevelBuilder::PlaceWalkers() {
    Node& parent = root->AddChild("Pedestrians");
    for (std::size_t j = 0; j < layout.junctions.size(); ++j) {
        // Looking only north and east takes each street between two junctions once, since its
        // other end sees it as south or west.
        for (int a : {CityLayout::North, CityLayout::East}) {
            const CityLayout::Link link = layout.Neighbour(static_cast<int>(j), a);
            if (link.junction < 0 || Mix(static_cast<unsigned>(j), static_cast<unsigned>(a), 5) % 2 != 0) continue;
            const glm::vec3 out = CityLayout::Out(a);
            const CityLayout::Junction& junction = layout.junctions[j];
            // On the pavement right or left of the street, heading out: the left of the
            // heading in is the right of the heading out.
            const bool right = Mix(static_cast<unsigned>(j), static_cast<unsigned>(a), 6) % 2 != 0;
            const float side = right ? CityLayout::LeftEdge(junction, a) + CityLayout::kPavement * 0.5f
                                     : -(CityLayout::RightEdge(junction, a) + CityLayout::kPavement * 0.5f);
            const glm::vec3 from =
                junction.centre + out * (CityLayout::Half(junction) + 2) + CityLayout::RightOf(out) * side;
            const float length = layout.ArmLength(static_cast<int>(j), a) - 4;
            const glm::vec3 to = from + out * length;
            // Points away from the street, so the way back runs 0.7 farther from the road than the
            // way out.
            const glm::vec3 step = CityLayout::RightOf(out) * (side > 0 ? 0.7f : -0.7f);
            // The count already includes the walkers at crossings, so these names carry on after
            // them.
            Node& walk = parent.AddChild("Walk " + std::to_string(made.pedestrians));
            auto& path = walk.AddComponent<platform::SplinePath>();
            path.type = platform::SplineType::Linear;
            const glm::vec3 lift(0, 0.15f, 0);
            // The first point is repeated at the end, so the path closes.
            path.SetPoints(std::vector<glm::vec3>{from + lift, to + lift, to + step + lift, from + step + lift, from + lift});
            auto walker = Copy("templates/Pedestrian.json");
            if (!walker) return;
            walker->GetComponent<platform::SplineFollower>()->spline.Reset(&path);
            walker->setPosition(from + lift);
            // Not all at the same pace.
            walker->GetComponent<platform::SplineFollower>()->followSpeed =
                1.1f + 0.1f * static_cast<float>(Mix(static_cast<unsigned>(j), static_cast<unsigned>(a), 7) % 6);
            parent.AddChild(std::move(walker));
            ++made.pedestrians;
        }
    }
}

// Adds the rail line with its trains and countdown sign, if the plan has one.
void LevelBuilder::PlaceTrain() {
    if (!layout.hasRail) return;
    Node& parent = root->AddChild("Trains");
    Node& line = parent.AddChild("TrainSystem");
    // The line starts at x = -190 and covers 380, so it is centred on x = 0.
    constexpr float kFrom = -190, kLength = 380;
    line.setPosition({kFrom, 0, layout.railZ});
    // After this turn the line's own z axis runs along world +x and its x axis along world -z,
    // which the sign's position below depends on.
    line.setEulerAngles({0, 90, 0});  // trains run along +x
    auto& system = line.AddComponent<TrainSystem>();
    system.speed = 16;
    system.maxCooldown = 18;
    system.trainPassDuration = 6;
    system.maxForward = kLength + 60;
    Node& start = line.AddChild("Start");
    system.start.Reset(&start);
    for (const char* file : {"templates/Train.json", "templates/FreightTrain.json"}) {
        auto train = Copy(file);
        // Trains added before a failed copy stay, but the sign is then left out.
        if (!train) return;
        system.trains.emplace_back(train.get());
        line.AddChild(std::move(train));
        ++made.trains;
    }
    // The countdown sign stands by the middle crossing.
    auto sign = Copy("templates/CrossingSign.json");
    if (!sign) return;
    // In world terms this is x = -10, 9 north of the rails and 6 up.
    sign->setLocalPosition({-9, 6, -kFrom - 10});
    system.canvasTransform.Reset(sign.get());
    // Parts the sign lacks are passed over, leaving those references as they were.
    if (Node* count = sign->Find("Count")) system.text.Reset(count->GetComponent<platform::Text>());
    if (Node* fill = sign->Find("Fill")) system.fillImage.Reset(fill->GetComponent<platform::Image>());
    if (Node* colour = sign->Find("Colour")) system.colorImage.Reset(colour->GetComponent<platform::Image>());
    line.AddChild(std::move(sign));
}

// Gives the caller a fresh tree of its own, or null when the template cannot be loaded or has no
// root.
std::unique_ptr<Node> LevelBuilder::Copy(const char* path) {
    auto templ = assets.LoadTemplate(path);
    if (!templ || !templ->root()) return nullptr;
    return platform::CopyTree(*templ->root());
}

// The caller owns the returned tree. The tables, root, slots and cars point into it, so they are
// good only while it lives; the next Build fills them anew.
std::unique_ptr<Node> LevelBuilder::Build() {
    made = {};
    carNodes.clear();
    auto level = std::make_unique<Node>(layout.name + " General");
    root = level.get();
    slots = &root->AddChild("Slots");
    cars = &root->AddChild("Cars");
    // Wrecks and thrown parts fall under gravity: the ground catches them.
    Node& ground = root->AddChild("Ground");
    // The box is 1 high, so lowering it by half puts its top at road level, y = 0.
    ground.setLocalPosition({0, -0.5f, 0});
    ground.AddComponent<platform::BoxCollider>().size = {1000, 1, 1000};

    MakeSlots();
    Connect();
    auto& map = root->AddComponent<SlotMapGenerator>();
    map.slotParent.Reset(slots);
    // Comes after the slots have their intersection numbers, since the loop below uses those
    // numbers as indices into the map's intersections.
    map.ConnectIntersections();
    for (std::size_t j = 0; j < layout.junctions.size(); ++j) {
        const CityLayout::Junction& junction = layout.junctions[j];
        const auto source = static_cast<std::size_t>(junction.source);
        // A source lane feeds the intersection it is numbered for, which on a roundabout is that
        // of its own arm.
        for (CarSlot* lane : approach[j][source])
            map.Intersections[static_cast<std::size_t>(lane->IntersectionNo)].Sources.emplace_back(lane);
        // On a roundabout the slot before each arm is a source too, so the ring keeps flowing
        // while entries wait. The list holds nulls for missing arms and plain junctions.
        for (CarSlot* onRing : ring[j])
            if (onRing)
                map.Intersections[static_cast<std::size_t>(onRing->IntersectionNo)].Sources.emplace_back(onRing);
    }

    auto& content = root->AddComponent<LevelContent>();
    content.CarParent.Reset(cars);
    content.MoveCount = 5;
    content.TargetCrash = 2;

    // The order matters: crossings read the cars and lights placed before them.
    PlaceCars();
    PlaceLights();
    PlaceCroswalks();
    PlaceWalkers();
    PlaceTrain();

    Node& surfaceNode = root->AddChild("RoadSurface");
    auto& surface = surfaceNode.AddComponent<RoadSurface>();
    surface.slotParent.Reset(slots);
    // Looked up by name, so it has to match the node PlaceCroswalks makes.
    surface.croswalkParent.Reset(root->Find("Croswalks"));
    surface.laneWidth = CityLayout::kLaneWidth;
    // Without a road material the surface gets no renderer, but its RoadSurface component remains.
    if (platform::Material* road = PropMaker::LookOf(PropMaker::Look::Road))
        surfaceNode.AddComponent<platform::MeshRenderer>().setSharedMaterial(road);
    return level;
}
