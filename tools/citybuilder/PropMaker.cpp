/*
 * Builds each prop as a tree of nodes whose shapes are lists of coloured boxes and cylinders. Box
 * and Post make single parts, Model wraps a list of them in a drawn node, and the prop methods
 * combine such nodes with colliders, bodies and game components. Model draws with materials kept
 * in file-wide state, so LoadLooks has to run before the first prop is made. The caller owns each
 * returned tree, and the pointers that game components hold lead to nodes and components inside
 * that same tree.
 */
#include "PropMaker.h"

#include <cstdio>

#include "game/hazards/Pedestriant.h"
#include "game/hazards/TrafficLight.h"
#include "game/hazards/Train.h"
#include "platform/content/AssetDatabase.h"
#include "platform/core/Node.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/spline/SplineFollower.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using platform::Color;
using platform::ModelPart;
using platform::ModelShape;
using platform::Node;

namespace {
const Color kPole(0.25f, 0.27f, 0.3f, 1);
const Color kDark(0.1f, 0.1f, 0.12f, 1);
const Color kWhite(0.95f, 0.95f, 0.95f, 1);
const Color kOrange(1.0f, 0.5f, 0.05f, 1);
const Color kYellow(0.98f, 0.78f, 0.1f, 1);
const Color kGlass(0.35f, 0.5f, 0.6f, 1);
const Color kSkin(0.93f, 0.75f, 0.6f, 1);
}  // namespace

// The size is the full edge length on each axis, measured about the centre, so a box standing on
// the ground needs its centre at half its height. The rotation is in degrees.
ModelPart PropMaker::Box(glm::vec3 centre, glm::vec3 size, Color color, glm::vec3 rotation) {
    ModelPart p;
    p.shape = ModelShape::Box;
    p.centre = centre;
    p.size = size;
    p.color = color;
    p.rotation = rotation;
    return p;
}

// The base is the middle of the foot, and the part's centre is lifted by half the height. The
// traffic light's pole, 5.2 tall on the ground, gets its centre at y 2.6. The height goes into
// size.x because the cylinder lies along x until it is rotated.
ModelPart PropMaker::Post(glm::vec3 base, float height, float diameter, Color color, int segments) {
    ModelPart p;
    p.shape = ModelShape::Cylinder;
    p.centre = base + glm::vec3(0, height * 0.5f, 0);
    p.size = {height, diameter, diameter};
    p.rotation = {0, 0, 90};  // the cylinder's axis (x) turned upright
    p.color = color;
    p.segments = segments;
    return p;
}

namespace {
// Indexed by the value of Look, so the order in LoadLooks must match the enum. These shared
// pointers keep the materials alive for the raw pointers that LookOf hands out.
std::shared_ptr<platform::Material> looks[3];
}

// All three loads are tried before the result is formed, so after a failure the looks that did
// load are still set.
bool PropMaker::LoadLooks(platform::AssetDatabase& assets) {
    looks[0] = assets.Load<platform::Material>("materials/Scenery.json");
    looks[1] = assets.Load<platform::Material>("materials/Foliage.json");
    looks[2] = assets.Load<platform::Material>("materials/Road.json");
    return looks[0] && looks[1] && looks[2];
}

// Null until LoadLooks has filled the slot.
platform::Material* PropMaker::LookOf(Look look) { return looks[static_cast<int>(look)].get(); }

// Without a loaded material the node gets no MeshRenderer at all, which callers that want the
// renderer must allow for. The parts are taken by value, so a caller can either move a list in or
// keep its own for the next node.
std::unique_ptr<Node> PropMaker::Model(const std::string& name, std::vector<ModelPart> parts, Look look) {
    auto node = std::make_unique<Node>(name);
    node->AddComponent<platform::ProceduralModel>().parts = std::move(parts);
    if (platform::Material* material = LookOf(look)) node->AddComponent<platform::MeshRenderer>().setSharedMaterial(material);
    return node;
}

std::unique_ptr<Node> PropMaker::TrafficLight(platform::AssetDatabase& assets, float laneOffset) {
    // The pole stands at the node; the light faces oncoming cars (they drive along +z).
    // Seen from high above, what reads is what faces up: the lamps' tops, the lane and a
    // disc at the pole's foot are all lit in the light's colour.
    auto root = Model("TrafficLight", {Post({0, 0, 0}, 5.2f, 0.36f, kPole), Box({0, 4.3f, 0.1f}, {1.0f, 2.2f, 0.7f}, kDark),
                                        Box({-laneOffset * 0.5f, 5.0f, 0.1f}, {laneOffset, 0.26f, 0.26f}, kPole),
                                        Box({-laneOffset, 4.8f, 0.1f}, {1.4f, 0.9f, 1.4f}, kDark)});
    // The leading colons are needed: inside this class the plain name means the method, not the
    // game's component. The same holds in Train.
    auto& light = root->AddComponent<::TrafficLight>();

    // Marking and lamps share one renderer, so the light's switch of material recolours all.
    auto floor = Model("Signal", {Box({-laneOffset, 0.06f, -3.0f}, {3.6f, 0.04f, 8.0f}, kWhite),
                                  Post({0, 0.16f, 0}, 0.04f, 3.0f, kWhite, 16),
                                  Box({0, 4.7f, -0.3f}, {0.8f, 0.8f, 0.1f}, kWhite),
                                  Box({0, 5.45f, 0.1f}, {0.9f, 0.1f, 0.6f}, kWhite),
                                  Box({-laneOffset, 5.3f, 0.1f}, {1.2f, 0.12f, 1.2f}, kWhite),
                                  Box({-laneOffset, 4.8f, -0.65f}, {0.9f, 0.6f, 0.1f}, kWhite)});
    // Model has added a renderer only if its look was loaded. Taking that one, or adding one if
    // there is none, leaves the node with a single renderer for the light to recolour.
    auto* existing = floor->GetComponent<platform::MeshRenderer>();
    auto& renderer = existing ? *existing : floor->AddComponent<platform::MeshRenderer>();
    renderer.castShadows = false;
    auto red = assets.Load<platform::Material>("materials/SignalRed.json");
    auto green = assets.Load<platform::Material>("materials/SignalGreen.json");
    // The light starts on red, and the white of the parts leaves the tint to the material.
    renderer.setSharedMaterial(red.get());
    // Moving the unique_ptr into the root later does not move the node it owns, so pointers taken
    // here stay good.
    light.floorMeshRenderer.Reset(&renderer);
    light.redMat = red;
    light.greenMat = green;
    root->AddChild(std::move(floor));

    // The countdown sign above the lamp, turned to the camera while the light runs.
    auto sign = Model("Sign", {Box({0, 0, 0}, {1.3f, 1.3f, 0.08f}, kDark)});
    sign->setLocalPosition({0, 6.6f, 0});
    Node& count = sign->AddChild("Count");
    light.text.Reset(&count.AddComponent<platform::Text>());
    Node& fill = sign->AddChild("Fill");
    auto& fillImage = fill.AddComponent<platform::Image>();
    fillImage.fillMethod = platform::Image::FillMethod::Radial360;
    light.fillImage.Reset(&fillImage);
    Node& colour = sign->AddChild("Colour");
    light.colorImage.Reset(&colour.AddComponent<platform::Image>());
    // Has to come before the move below, after which sign is empty.
    light.canvasTransform.Reset(sign.get());
    root->AddChild(std::move(sign));
    return root;
}

std::unique_ptr<Node> PropMaker::Train(int wagons, Color livery) {
    constexpr float kLoco = 11, kWagon = 9, kGap = 0.8f;
    // Each wagon counts with the gap in front of it: 3 wagons give 11 + 3 * 9.8 = 40.4.
    const float length = kLoco + wagons * (kWagon + kGap);
    auto root = std::make_unique<Node>("Train");
    root->layer = 8;  // the cars' look-ahead rays see it, so careful traffic waits for it
    auto& volume = root->AddComponent<platform::BoxCollider>();
    volume.isTrigger = true;
    // The front end lies at the node and the volume reaches back to -length, so the node's
    // position is the position of the train's nose.
    volume.center = {0, 1.8f, -length * 0.5f};
    volume.size = {3.0f, 3.6f, length};
    // Kinematic, so the train is moved by code and not by forces or gravity.
    root->AddComponent<platform::Rigidbody>().isKinematic = true;
    root->AddComponent<::Train>();

    // From above a train is its roofs: the livery runs along them, with a yellow nose and
    // white wagon roofs that stand out from the ground.
    const Color nose = kYellow;
    // The sides are a fifth darker than the livery on the roof, which sets the two apart from
    // above.
    const Color side(livery.r * 0.8f, livery.g * 0.8f, livery.b * 0.8f, 1);
    root->AddChild(Model("Locomotive", {Box({0, 0.7f, -kLoco * 0.5f}, {2.8f, 0.8f, kLoco}, kDark),
                                        Box({0, 2.2f, -kLoco * 0.5f - 1}, {2.8f, 2.3f, kLoco - 2}, side),
                                        Box({0, 2.6f, -1.0f}, {2.6f, 1.5f, 2.0f}, kGlass),
                                        Box({0, 1.6f, -0.1f}, {2.9f, 1.2f, 0.3f}, nose),
                                        Box({0, 3.45f, -kLoco * 0.5f}, {2.6f, 0.2f, kLoco - 0.4f}, livery),
                                        Box({0, 3.5f, -1.2f}, {2.6f, 0.2f, 2.0f}, nose)}));
    for (int i = 0; i < wagons; ++i) {
        auto wagon = Model("Wagon", {Box({0, 0.7f, 0}, {2.8f, 0.8f, kWagon}, kDark),
                                     Box({0, 2.1f, 0}, {2.9f, 2.2f, kWagon - 0.4f}, side),
                                     Box({0, 3.25f, 0}, {2.7f, 0.1f, kWagon - 0.8f}, Color(0.92f, 0.92f, 0.9f, 1))});
        // The first wagon's centre is at -11 - 0.8 - 4.5 = -16.3 and the others follow every 9.8.
        // With 3 wagons the last centre is at -35.9 and its rear at -40.4, exactly the end of the
        // trigger volume. A change to the gap or the lengths must keep both sums in step.
        wagon->setLocalPosition({0, 0, -kLoco - kGap - kWagon * 0.5f - static_cast<float>(i) * (kWagon + kGap)});
        root->AddChild(std::move(wagon));
    }
    return root;
}

// The node is the middle of the board, not the foot: the pole runs down from there to y -7.2, so
// the sign has to be placed 7.2 above the ground to stand on it.
std::unique_ptr<Node> PropMaker::CrossingSign() {
    const Color red(0.9f, 0.1f, 0.1f, 1);
    // A bigger board and cross than a road sign's: the view is from high above.
    auto sign = Model("CrossingSign", {Box({0, 0, 0}, {2.8f, 2.8f, 0.1f}, kDark), Box({0, 0, 0.06f}, {2.4f, 2.4f, 0.02f}, kWhite),
                                       Box({0, -4.2f, 0.1f}, {0.3f, 6.0f, 0.3f}, kPole),
                                       Box({0, -2.2f, 0.14f}, {3.4f, 0.5f, 0.08f}, red, {0, 0, 35}),
                                       Box({0, -2.2f, 0.14f}, {3.4f, 0.5f, 0.08f}, red, {0, 0, -35})});
    // The three children have the names and widget types of the traffic light's sign, but no
    // component in this tree is given pointers to them.
    sign->AddChild("Count").AddComponent<platform::Text>();
    sign->AddChild("Fill").AddComponent<platform::Image>().fillMethod = platform::Image::FillMethod::Radial360;
    sign->AddChild("Colour").AddComponent<platform::Image>();
    return sign;
}

// The root carries the trigger and the follower that walks it along a path, while the body and
// head below it have solid colliders and bodies of their own for the ragdoll.
std::unique_ptr<Node> PropMaker::Pedestrian(Color shirt) {
    auto root = std::make_unique<Node>("Pedestrian");
    auto& follower = root->AddComponent<platform::SplineFollower>();
    follower.followSpeed = 1.4f;
    auto& volume = root->AddComponent<platform::BoxCollider>();
    volume.isTrigger = true;
    volume.center = {0, 0.9f, 0};
    volume.size = {0.8f, 1.8f, 0.8f};
    root->AddComponent<platform::Rigidbody>().isKinematic = true;
    auto& walker = root->AddComponent<Pedestriant>();
    walker.splineFollower.Reset(&follower);

    const Color trousers(0.2f, 0.22f, 0.35f, 1);
    auto body = Model("Body", {Box({-0.13f, 0.45f, 0}, {0.2f, 0.9f, 0.22f}, trousers),
                               Box({0.13f, 0.45f, 0}, {0.2f, 0.9f, 0.22f}, trousers),
                               Box({0, 1.2f, 0}, {0.55f, 0.65f, 0.3f}, shirt),
                               Box({-0.36f, 1.15f, 0}, {0.14f, 0.6f, 0.16f}, shirt),
                               Box({0.36f, 1.15f, 0}, {0.14f, 0.6f, 0.16f}, shirt)});
    auto head = Model("Head", {Box({0, 1.72f, 0}, {0.3f, 0.32f, 0.3f}, kSkin)});
    // Runs before the two nodes are moved into the root, while body and head still hold them. Both
    // pieces start kinematic so that they keep their pose on the walker. The order puts the body
    // first and the head second in the walker's list.
    for (auto* part : {body.get(), head.get()}) {
        auto& c = part->AddComponent<platform::BoxCollider>();
        // The body's box stands on the ground and ends at 1.5, just under the head's, which starts
        // at 1.56, so the two do not overlap at rest.
        c.center = part == body.get() ? glm::vec3(0, 0.75f, 0) : glm::vec3(0, 1.72f, 0);
        c.size = part == body.get() ? glm::vec3(0.6f, 1.5f, 0.35f) : glm::vec3(0.3f, 0.32f, 0.3f);
        auto& rb = part->AddComponent<platform::Rigidbody>();
        rb.isKinematic = true;
        rb.mass = part == body.get() ? 60.0f : 5.0f;
        walker.ragdollRigidbodies.emplace_back(&rb);
    }
    root->AddChild(std::move(body));
    root->AddChild(std::move(head));
    return root;
}

std::unique_ptr<Node> PropMaker::RoadWorks() {
    auto root = std::make_unique<Node>("RoadWorks");
    for (int i = 0; i < 5; ++i) {
        auto cone = Model("Cone", {Box({0, 0.05f, 0}, {0.6f, 0.1f, 0.6f}, kOrange), Post({0, 0.1f, 0}, 0.7f, 0.35f, kOrange, 6),
                                   Post({0, 0.4f, 0}, 0.12f, 0.3f, kWhite, 6)});
        // Five cones in a row centred on the node, at x -3, -1.5, 0, 1.5 and 3. The barrier and
        // the digger stand behind them along +z.
        cone->setLocalPosition({-3.0f + 1.5f * static_cast<float>(i), 0, 0});
        root->AddChild(std::move(cone));
    }
    auto barrier = Model("Barrier", {Box({-1.2f, 0.5f, 0}, {0.1f, 1.0f, 0.1f}, kWhite), Box({1.2f, 0.5f, 0}, {0.1f, 1.0f, 0.1f}, kWhite),
                                     Box({0, 0.9f, 0}, {2.6f, 0.3f, 0.08f}, Color(0.9f, 0.15f, 0.1f, 1))});
    barrier->setLocalPosition({0, 0, 2.5f});
    root->AddChild(std::move(barrier));
    auto digger = Model("Digger", {Box({0, 1.0f, 0}, {2.4f, 1.2f, 3.6f}, kYellow), Box({0, 2.2f, -0.5f}, {1.8f, 1.3f, 1.8f}, kGlass),
                                   Box({0, 0.4f, 0}, {2.6f, 0.8f, 3.2f}, kDark),
                                   Box({0, 2.0f, 2.6f}, {0.4f, 0.4f, 2.8f}, kYellow, {-30, 0, 0})});
    digger->setLocalPosition({0, 0, 6});
    root->AddChild(std::move(digger));
    return root;
}

// The bus lies along z. Its glass is 0.05 wider than the body but shorter, so the window band
// shows on the long sides and stays hidden inside the body at the ends.
std::unique_ptr<Node> PropMaker::ParkedBus() {
    const Color body(0.85f, 0.15f, 0.12f, 1);
    return Model("ParkedBus", {Box({0, 0.45f, 0}, {2.6f, 0.6f, 11.5f}, kDark), Box({0, 1.9f, 0}, {2.6f, 2.4f, 11.6f}, body),
                               Box({0, 2.2f, 0}, {2.65f, 0.9f, 10.8f}, kGlass), Box({0, 3.15f, 0}, {2.4f, 0.12f, 11.0f}, kWhite)});
}

// The legs stand at x -3 and 3 under a beam that reaches from z -7 to 15. The cable at z 10 spans
// y 6 to 18, so it runs from just inside the beam down to the top of the hanging load.
std::unique_ptr<Node> PropMaker::Crane() {
    return Model("Crane", {Box({-3, 9, 0}, {0.8f, 18, 0.8f}, kYellow), Box({3, 9, 0}, {0.8f, 18, 0.8f}, kYellow),
                           Box({0, 18.5f, 4}, {7.5f, 1.2f, 22}, kYellow), Box({0, 17.2f, -4}, {3.0f, 2.0f, 3.0f}, kDark),
                           Box({0, 12.0f, 10}, {0.1f, 12, 0.1f}, kDark), Box({0, 5.6f, 10}, {2.4f, 0.8f, 6}, kDark)});
}
