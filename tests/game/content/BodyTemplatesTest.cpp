// The car body templates bodies/ and the car template templates/Car.json the build
// makes, as the game uses them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "game/GameTypes.h"
#include "game/flow/CrashStreakUI.h"
#include "game/flow/UIManager.h"
#include "game/levels/LevelContent.h"
#include "game/levels/LevelGenerator.h"
#include "game/vehicles/CarBodyMesh.h"
#include "game/vehicles/CarSkin.h"
#include "game/vehicles/CarWithAI.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentReader.h"
#include "platform/content/ContentWriter.h"
#include "platform/content/DefaultContentFolder.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TrailEmitter.h"
#include "platform/spline/SplineFollower.h"
#include "support/LevelFixture.h"
#include "support/RoadFixture.h"
#include "support/SceneFixture.h"

namespace {

using testing_support::RoadFixture;

// Asset paths in these tests are relative to this folder, so the content must have been built
// before they run.
const std::filesystem::path kContent = platform::DefaultContentFolder();

// The truck's volume, which the car sets in code when it turns into a truck.
const glm::vec3 kTruckCentre{0, 1.6f, -1.35f};
// Along z the box reaches from -1.35 - 5.12 = -6.47 to -1.35 + 5.12 = 3.77, so it lies mostly
// behind the origin. These values must match the ones the car sets, since the truck body is
// measured against them below.
const glm::vec3 kTruckSize{2.53f, 3.23f, 10.24f};

// Lists the body files as paths the asset database can load. A directory is iterated in no fixed
// order, so the list is sorted to keep runs and their failure messages alike.
std::vector<std::string> BodyFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(kContent / "bodies"))
        if (entry.path().extension() == ".json") files.push_back("bodies/" + entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

/// The level fixture, its catalogue holding the content bodies.
class BodyTemplates : public testing_support::LevelFixture {
protected:
    // Makes a new copy in the scene on each call. Null means that the file did not instantiate or
    // that its root node has no CarSkin, so callers check before use.
    CarSkin* Body(const std::string& file) {
        platform::Node* node = assets.Instantiate(file, *scene);
        return node ? node->GetComponent<CarSkin>() : nullptr;
    }

    /// Uses only `file` for ordinary cars.
    void CatalogueOf(const std::string& file) {
        // Replaces the whole list instead of adding to it, so whichever entry a car picks, it gets
        // this body.
        net.catalogue->carSkins = {platform::TemplateRef<CarSkin>(assets.LoadTemplate(file))};
    }

    /// A car from the car template standing on `road` at `percent`, as a spawner puts one.
    CarWithAI& Car(const char* name, platform::SplinePath* road, double percent, std::vector<Direction> route = {}) {
        // The percent is a fraction of the road's length, so a distance has to be divided by that
        // length first. The node is placed on the road's sample, and nearestPercent gets the same
        // value, so that the car's position and its progress along the road agree before the first
        // step.
        platform::Node* node = assets.Instantiate("templates/Car.json", *scene, net.root());
        EXPECT_NE(node, nullptr);
        node->name = name;
        const platform::SplineSample at = road->Evaluate(percent);
        node->SetPositionAndRotation(at.position, at.rotation());
        auto& car = *node->GetComponent<CarWithAI>();
        car.SetupDefultRoad(road);
        car.nearestPercent = percent;
        car.direcitons = std::move(route);
        return car;
    }

    // Opened on the real content, so the tests see the files the game loads. As a member of the
    // derived fixture it is destroyed before the base fixture is.
    platform::AssetDatabase assets{kContent.string()};
};

// Body templates ------------------------------------------------------------------------

TEST_F(BodyTemplates, ThereAreFiveCarStylesAndATruck) {
    // Holds each style once, however many files use it, so paint variants of one shape don't add
    // to the count of five.
    std::vector<CarBodyGeometry::Style> styles;
    bool truck = false;
    for (const std::string& file : BodyFiles()) {
        CarSkin* skin = Body(file);
        ASSERT_NE(skin, nullptr) << file;
        const auto* shell = skin->meshRotateParent->GetComponent<CarBodyMesh>();
        ASSERT_NE(shell, nullptr) << file;
        if (file == "bodies/Truck.json") {
            truck = true;
            EXPECT_EQ(shell->style, CarBodyGeometry::Style::TRUCK);
        } else if (std::find(styles.begin(), styles.end(), shell->style) == styles.end()) {
            styles.push_back(shell->style);
        }
    }
    EXPECT_TRUE(truck);
    EXPECT_GE(styles.size(), 5u);
    // Only Truck.json may have the truck style. Any other file with it would land in the list and
    // be caught here, where the count of five alone would let it pass.
    EXPECT_EQ(std::count(styles.begin(), styles.end(), CarBodyGeometry::Style::TRUCK), 0);
}

// Goes through every body file and checks the parts that driving and crashing reach through
// CarSkin. A new file in the folder is covered without a change here.
TEST_F(BodyTemplates, EveryBodyHasWhatDrivingAndCrashingUse) {
    // Ordinary bodies must fit the car template's volume; the truck the truck's.
    platform::Node* carNode = assets.Instantiate("templates/Car.json", *scene);
    ASSERT_NE(carNode, nullptr);
    const auto* carVolume = carNode->GetComponent<platform::BoxCollider>();
    ASSERT_NE(carVolume, nullptr);

    for (const std::string& file : BodyFiles()) {
        SCOPED_TRACE(file);
        CarSkin* skin = Body(file);
        ASSERT_NE(skin, nullptr);
        const bool truck = file == "bodies/Truck.json";
        const glm::vec3 centre = truck ? kTruckCentre : carVolume->center;
        // Half extents, so the centre minus and plus them gives the low and high corners. For the
        // truck x runs from -1.265 to 1.265.
        const glm::vec3 half = (truck ? kTruckSize : carVolume->size) * 0.5f;
        const glm::vec3 lo = centre - half, hi = centre + half;

        // The shell with its eight dents.
        ASSERT_TRUE(skin->skinnedMeshRenderer && skin->skinnedMeshRenderer->sharedMesh);
        const platform::Mesh& mesh = *skin->skinnedMeshRenderer->sharedMesh;
        EXPECT_EQ(mesh.blendShapeCount(), 8);
        EXPECT_EQ(mesh.subMeshCount(), 3u) << "paint, trim, glass";
        EXPECT_TRUE(skin->meshRotateParent);
        // Only width and length are held to the volume; the shell's height is left free.
        const platform::Bounds& b = mesh.bounds();
        EXPECT_GE(b.min.x, lo.x);
        EXPECT_LE(b.max.x, hi.x);
        EXPECT_GE(b.min.z, lo.z);
        EXPECT_LE(b.max.z, hi.z);

        // Four wheels and four doors at their corners, loose only once thrown.
        ASSERT_EQ(skin->wheels.size(), 4u);
        ASSERT_EQ(skin->doors.size(), 4u);
        // The checks below write a plain 0 for the front right part, which holds only while this
        // constant is 0.
        EXPECT_EQ(skin->frontRight, 0);
        // Wheels and doors use the same corner order, so one loop serves both lists.
        for (const auto* parts : {&skin->wheels, &skin->doors}) {
            for (int i = 0; i < 4; ++i) {
                const platform::Node* part = (*parts)[static_cast<std::size_t>(i)].get();
                ASSERT_NE(part, nullptr) << i;
                // Measured in the body's own space, so the result does not depend on where the
                // body stands. Positive x is the right side and, in the checks after the loop,
                // greater z is further forward.
                const glm::vec3 at = skin->node().InverseTransformPoint(part->position());
                const bool right = i == 0 || i == CarSkin::backRight;
                EXPECT_EQ(at.x > 0, right) << i;
                const auto* box = part->GetComponent<platform::BoxCollider>();
                const auto* body = part->GetComponent<platform::Rigidbody>();
                ASSERT_TRUE(box && body) << i;
                // While attached, a part neither collides nor is moved by physics. The crash test
                // at the end expects both settings turned round on thrown parts.
                EXPECT_FALSE(box->enabled()) << i;
                EXPECT_TRUE(body->isKinematic) << i;
            }
        }
        auto z = [&](const platform::Ref<platform::Node>& n) { return skin->node().InverseTransformPoint(n->position()).z; };
        EXPECT_GT(z(skin->wheels[0]), z(skin->wheels[CarSkin::backRight]));
        EXPECT_GT(z(skin->wheels[CarSkin::frontLeft]), z(skin->wheels[CarSkin::backLeft]));
        EXPECT_GT(z(skin->doors[0]), z(skin->doors[CarSkin::backRight]));

        // Three arrows under the selector, only the forward one shown.
        ASSERT_EQ(skin->directions.size(), 3u);
        for (std::size_t d = 0; d < 3; ++d) {
            ASSERT_TRUE(skin->directions[d]);
            EXPECT_TRUE(skin->directions[d]->IsChildOf(*skin->SelectorParent));
            EXPECT_EQ(skin->directions[d]->activeSelf(), d == 0);
        }

        // Rays start in front of the volume, within its height, looking ahead.
        ASSERT_FALSE(skin->rayTransforms.empty());
        for (const auto& ray : skin->rayTransforms) {
            // The local position is compared with the volume directly, so a ray's parent must add
            // no offset of its own. For the truck z must lie between 3.77 and 4.27, and y between
            // about -0.015 and 3.215.
            const glm::vec3 at = ray->localPosition();
            EXPECT_GT(at.z, hi.z);
            EXPECT_LT(at.z, hi.z + 0.5f);
            EXPECT_GT(at.y, lo.y);
            EXPECT_LT(at.y, hi.y);
            EXPECT_NEAR(glm::dot(ray->forward(), skin->node().forward()), 1, 1e-5);
        }

        ASSERT_FALSE(skin->trails.empty());
        for (const auto& trail : skin->trails) EXPECT_FALSE(trail->emitting);
        EXPECT_TRUE(skin->shadowPlane);
        ASSERT_TRUE(skin->Outline);
        EXPECT_FALSE(skin->Outline->enabled());
    }
}

// Every vertex a shape moves must lie on that shape's side, and no vertex may belong to two
// shapes. Dents from several hits then add up without moving the same vertex twice.
TEST_F(BodyTemplates, EachDentMovesItsOwnSideOfTheShellInwardAndNoOther) {
    // Shapes clockwise from the front left; the side each lies on (x, z signs; 0 = either).
    struct Side {
        int x, z;
    };
    // The index is the blend shape's number, so the order matters: 1 is the front and 5 the rear,
    // as the crash test expects. Corner shapes are tested on both axes, side shapes only on the
    // one that isn't 0.
    const Side sides[8] = {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};
    for (const std::string& file : BodyFiles()) {
        SCOPED_TRACE(file);
        CarSkin* skin = Body(file);
        ASSERT_NE(skin, nullptr);
        const platform::Mesh& mesh = *skin->skinnedMeshRenderer->sharedMesh;
        ASSERT_EQ(mesh.blendShapeCount(), 8);
        // Sides are judged from the middle of the shell's bounds, since the mesh origin need not
        // be its centre.
        const glm::vec3 mid = mesh.bounds().center();
        // For each vertex the shape that moved it, or -1 while none has. It is kept across all
        // eight shapes, which is how an overlap shows up.
        std::vector<int> owner(mesh.vertices.size(), -1);
        for (int s = 0; s < 8; ++s) {
            SCOPED_TRACE(mesh.GetBlendShape(s).name);
            const auto& deltas = mesh.GetBlendShape(s).deltaVertices;
            ASSERT_EQ(deltas.size(), mesh.vertices.size());
            int moved = 0;
            glm::vec3 inward(0);
            for (std::size_t v = 0; v < deltas.size(); ++v) {
                // Deltas cover the whole mesh, so vertices the shape leaves alone have a length of
                // about zero and are skipped.
                if (glm::length(deltas[v]) < 1e-6f) continue;
                ++moved;
                EXPECT_EQ(owner[v], -1) << "vertex " << v << " is dented by two shapes";
                owner[v] = s;
                const glm::vec3 p = mesh.vertices[v] - mid;
                if (sides[s].x != 0) {
                    EXPECT_GT(p.x * static_cast<float>(sides[s].x), 0) << v;
                }
                if (sides[s].z != 0) {
                    EXPECT_GT(p.z * static_cast<float>(sides[s].z), 0) << v;
                }
                inward += deltas[v];
            }
            EXPECT_GT(moved, 10);
            const glm::vec3 out(static_cast<float>(sides[s].x), 0, static_cast<float>(sides[s].z));
            // The sum of the deltas must point against the outward direction. For the front shape,
            // out is (0, 0, 1), so the summed z must be negative; a single vertex may still move
            // another way.
            EXPECT_LT(glm::dot(inward, out), 0);
        }
    }
}

TEST_F(BodyTemplates, BodiesOfOneStyleShareTheirMeshesAndKeepTheirOwnPaint) {
    CarSkin* blue = Body("bodies/Sedan.json");
    CarSkin* silver = Body("bodies/SedanSilver.json");
    CarSkin* van = Body("bodies/Van.json");
    ASSERT_TRUE(blue && silver && van);
    // Compares pointers, not contents: the two sedans must hold one and the same mesh object,
    // while the van must have another.
    EXPECT_EQ(blue->skinnedMeshRenderer->sharedMesh.get(), silver->skinnedMeshRenderer->sharedMesh.get());
    EXPECT_NE(blue->skinnedMeshRenderer->sharedMesh.get(), van->skinnedMeshRenderer->sharedMesh.get());
    // Material slot 0 is the paint, on the shell and on the doors alike. The call to at() throws
    // on an empty list instead of reading past its end.
    auto paintOf = [](const platform::Renderer& r) { return r.sharedMaterials.at(0)->color(); };
    const auto* blueDoor = blue->doors[0]->GetComponent<platform::Renderer>();
    EXPECT_EQ(paintOf(*blue->skinnedMeshRenderer), paintOf(*blueDoor));
    EXPECT_NE(paintOf(*blue->skinnedMeshRenderer), paintOf(*silver->skinnedMeshRenderer));
    EXPECT_EQ(blue->doors[0]->GetComponent<platform::MeshRenderer>()->mesh.get(),
              silver->doors[0]->GetComponent<platform::MeshRenderer>()->mesh.get());
}

// Takes a body through the writer and the reader and back into the scene. The copy must end up
// with the same mesh object as the live one, so the mesh has to be found again and not duplicated.
TEST_F(BodyTemplates, ALiveBodySavedAndLoadedAgainRebuildsItsMeshAndPaint) {
    CarSkin* live = Body("bodies/Pickup.json");
    ASSERT_NE(live, nullptr);
    std::string error;
    // An empty text is the sign of failure, with the reason in error.
    const std::string text =
        platform::ContentWriter::WriteTree(live->node(), nullptr, platform::TypeRegistry::Global(), error, "saved.json");
    ASSERT_FALSE(text.empty()) << error;
    // The reader is given the same asset database, so whatever the text refers to by path resolves
    // against the real content.
    auto saved = platform::ContentReader::ReadTemplate(text, "saved.json", &assets);
    ASSERT_TRUE(saved);
    CarSkin* again = platform::TemplateRef<CarSkin>(saved).Instantiate(*scene);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->skinnedMeshRenderer->sharedMesh.get(), live->skinnedMeshRenderer->sharedMesh.get());
    ASSERT_EQ(again->skinnedMeshRenderer->sharedMaterials.size(), 3u) << "paint, trim, glass";
    ASSERT_TRUE(again->skinnedMeshRenderer->sharedMaterials[0]);
    EXPECT_EQ(again->skinnedMeshRenderer->sharedMaterials[0]->color(), live->skinnedMeshRenderer->sharedMaterials[0]->color());
}

// The car template -------------------------------------------------------------------------

TEST_F(BodyTemplates, TheCarTemplateIsATriggerOnTheVehicleLayerWithSoundsAndChannels) {
    platform::Node* node = assets.Instantiate("templates/Car.json", *scene);
    ASSERT_NE(node, nullptr);
    // The layer and the mask below are compared with the constants of the road fixture, so a
    // change to the template's layer has to be made there too.
    EXPECT_EQ(node->layer, RoadFixture::vehicleLayer);
    auto* car = node->GetComponent<CarWithAI>();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(car->_collider && car->rb && car->splineFollower && car->audioSource && car->rotateParent);
    EXPECT_TRUE(car->_collider->isTrigger);
    EXPECT_TRUE(car->rb->isKinematic);
    EXPECT_FALSE(car->audioSource->playOnAwake);
    EXPECT_EQ(car->vehicleMask, RoadFixture::vehicleMask);
    ASSERT_EQ(car->brakeSounds.size(), 1u);
    ASSERT_EQ(car->accelerationSounds.size(), 1u);
    EXPECT_EQ(car->brakeSounds[0]->path, "sounds/Brake.wav");
    EXPECT_EQ(car->accelerationSounds[0]->path, "sounds/Engine.wav");
    // The horn, screech and crashes on a source of their own, which the engine and
    // brake changes never stop; one brake and one engine sound keep the one draw each.
    ASSERT_TRUE(car->effectSource && car->hornSound && car->screechSound);
    EXPECT_NE(car->effectSource.get(), car->audioSource.get());
    EXPECT_FALSE(car->effectSource->playOnAwake);
    EXPECT_EQ(car->hornSound->path, "sounds/Horn.wav");
    EXPECT_EQ(car->screechSound->path, "sounds/Screech.wav");
    // The sounds are ordered by force, the light crash first and the heavy one last, so the order
    // in the template matters and not just the count.
    ASSERT_EQ(car->crashSounds.size(), 3u);
    EXPECT_EQ(car->crashSounds[0]->path, "sounds/CrashLight.wav");
    EXPECT_EQ(car->crashSounds[2]->path, "sounds/CrashHeavy.wav");
    ASSERT_TRUE(car->onTap && car->onMove && car->onStop);
    EXPECT_EQ(car->onTap->path, "events/OnTap.json");
    EXPECT_EQ(car->onMove->path, "events/OnMove.json");
    EXPECT_EQ(car->onStop->path, "events/OnStop.json");
    // The placeholder body has the arrows the level generator shows before the car starts.
    ASSERT_TRUE(car->currentCarSkin);
    EXPECT_EQ(car->currentCarSkin->directions.size(), 3u);
    EXPECT_TRUE(car->currentCarSkin->node().IsChildOf(*car->rotateParent));
}

// The runner starts 10 units along the lane and the other car stands at 60, which leaves room to
// pick up speed and then brake behind it.
TEST_F(BodyTemplates, ACarDrivesOffRollingItsWheelsAndStopsShortOfAStandingCar) {
    CatalogueOf("bodies/Hatchback.json");
    platform::SplinePath* lane = net.L0->Roads[0].get();
    const double length = lane->length();
    CarWithAI& runner = Car("Runner", lane, 10 / length);
    CarWithAI& standing = Car("Standing", lane, 60 / length);
    standing.setEnabled(false);  // an obstacle: it never runs its own driving step
    // The follower is set by hand to the same place as the node, with no speed, so that the
    // disabled car still counts as standing on this lane.
    standing.splineFollower->spline.Reset(lane);
    standing.splineFollower->SetPercent(60 / length);
    standing.splineFollower->followSpeed = 0;
    // The template carries only a placeholder body. One step lets the runner take its body from
    // the catalogue, which the name check confirms.
    Step();
    ASSERT_TRUE(runner.currentCarSkin);
    EXPECT_EQ(runner.currentCarSkin->node().name, "Hatchback");
    // Taken after that step, since a rotation read from the placeholder's wheel would say nothing
    // about the new body.
    const glm::quat wheelBefore = runner.currentCarSkin->wheels[2]->localRotation();

    StepSeconds(1.5);
    EXPECT_GT(runner.CurrentSpeed(), 20);
    EXPECT_NE(runner.currentCarSkin->wheels[2]->localRotation(), wheelBefore);

    StepSeconds(4);
    // By now 5.5 seconds have passed in all. The speed must be exactly 0, not just low, and the
    // stop must come from braking and not from a crash.
    EXPECT_EQ(runner.CurrentSpeed(), 0);
    EXPECT_FALSE(runner.IsCrashed);
    const float runnerFront = runner._collider->center.z + runner._collider->size.z * 0.5f;
    const float standingRear = standing._collider->center.z - standing._collider->size.z * 0.5f;
    // The distance between the two origins, less what each volume reaches towards the other. With
    // the runner at 55, its front at +2 and the other car's rear at -2, the gap would be 5 - 2 - 2
    // = 1, within the limits below.
    const float gap = static_cast<float>((60 - runner.splineFollower->percent() * length)) + standingRear - runnerFront;
    EXPECT_GT(gap, 0);
    EXPECT_LT(gap, 1.5f);
}

// Plays a whole crash from the tap to the loose parts. The runner has to wait at the junction
// first, because the tap is what releases it.
TEST_F(BodyTemplates, ATappedCarCrashesIntoAnotherDentingBothAndThrowingTheirParts) {
    CatalogueOf("bodies/Sedan.json");
    // Held on the south approach of junction 0, sent straight across into a car
    // standing on the road north of it.
    CarWithAI& runner = Car("Runner", net.S0->Roads[0].get(), 0, {Direction::FORWARD});
    CarWithAI& parked = Car("Parked", net.N0->Roads[0].get(), 0.05);
    Step(2);
    ASSERT_TRUE(runner.IsStoppedByIntersection);
    const glm::vec3 start = runner.node().position();
    runner.OnTap();
    // Stops at the first step in which the parked car has crashed. The limit of 240 steps keeps a
    // miss from looping for ever; the asserts after it then fail.
    for (int i = 0; i < 240 && !parked.IsCrashed; ++i) Step();
    ASSERT_TRUE(runner.IsCrashed);
    ASSERT_TRUE(parked.IsCrashed);
    EXPECT_GT(glm::length(runner.node().position() - start), 5);
    Step(30);
    // Two cars are wrecked but the count is 1: a collision counts once, not once for each car. The
    // 30 extra steps would show a late second count.
    EXPECT_EQ(flow->CrashCount, 1);

    // The runner's nose and the parked car's tail took it.
    EXPECT_EQ(runner.currentCarSkin->skinnedMeshRenderer->GetBlendShapeWeight(1), 100);
    // The weight goes to the full 100 on the side that was hit. Shape 5 is the rear and shape 1
    // the front, in the order the dent test lays down, so the runner's own rear must stay at 0.
    EXPECT_EQ(parked.currentCarSkin->skinnedMeshRenderer->GetBlendShapeWeight(5), 100);
    EXPECT_EQ(runner.currentCarSkin->skinnedMeshRenderer->GetBlendShapeWeight(5), 0);
    EXPECT_FALSE(runner.currentCarSkin->SelectorParent->activeSelf());
    EXPECT_FALSE(runner.currentCarSkin->shadowPlane->activeSelf());

    // A part counts as thrown only when it hangs directly under the level node, its collider is on
    // and physics moves it. Reparenting matters because a part still under the car would move
    // along with it.
    auto thrown = [&](const platform::Ref<platform::Node>& part) {
        return part && part->parent() == &level->node() && part->GetComponent<platform::BoxCollider>()->enabled() &&
               !part->GetComponent<platform::Rigidbody>()->isKinematic;
    };
    // The runner was hit in front and the parked car behind, so each loses parts at that end only.
    // The two negative checks make sure that a crash does not simply shed everything.
    const CarSkin& front = *runner.currentCarSkin;
    const CarSkin& rear = *parked.currentCarSkin;
    EXPECT_TRUE(thrown(front.wheels[0]));
    EXPECT_TRUE(thrown(front.wheels[CarSkin::frontLeft]));
    EXPECT_FALSE(thrown(front.wheels[CarSkin::backRight]));
    EXPECT_TRUE(thrown(rear.wheels[CarSkin::backRight]));
    EXPECT_TRUE(thrown(rear.doors[CarSkin::backLeft]));
    EXPECT_FALSE(thrown(rear.doors[0]));
}

}  // namespace
