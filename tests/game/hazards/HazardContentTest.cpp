/*
 * Checks that a level piece written as JSON becomes working hazards once it is instantiated and
 * has run a frame. The fixture registers the game's types and writes two materials and the
 * template, which the test then loads through the asset database. In the template, components
 * refer to nodes and other components by id, often to ones declared later in the text, such as
 * "sign", "floor" and "limb". The test then follows those references and compares them with the
 * nodes found by path in the copy.
 */
#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "game/hazards/Pedestriant.h"
#include "game/hazards/TrafficLight.h"
#include "game/hazards/TrainSystem.h"
#include "game/road/CarSlot.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/ContentFixture.h"

using namespace platform;

namespace {

/// A level piece holding one of each hazard, as an author writes it.
const char* const kTemplate = R"({
  "format": 1,
  "root": {
    "name": "Hazards",
    "children": [
      {"name": "Slot", "components": [{"type": "CarSlot", "id": "slot"}]},
      {
        "name": "Light",
        "components": [{"type": "TrafficLight", "fields": {
          "timeCooldown": 4, "slot": "slot", "canvasTransform": "sign", "floorMeshRenderer": "floor",
          "redMat": "materials/Red.json", "greenMat": "materials/Green.json", "IsGreen": true}}],
        "children": [
          {"name": "Sign", "id": "sign"},
          {"name": "Floor", "components": [{"type": "MeshRenderer", "id": "floor"}]}
        ]
      },
      {
        "name": "Crossing",
        "components": [{"type": "TrainSystem", "fields": {
          "maxCooldown": 12, "trainPassDuration": 2, "speed": 30, "maxForward": 90,
          "start": "start", "trains": ["train"]}}],
        "children": [{"name": "Start", "id": "start"}, {"name": "Train", "id": "train"}]
      },
      {
        "name": "Walker",
        "components": [
          {"type": "SplineFollower", "id": "follower"},
          {"type": "Animator", "id": "animator"},
          {"type": "Pedestriant", "fields": {"splineFollower": "follower", "animator": "animator",
                                             "ragdollRigidbodies": ["limb"]}}
        ],
        "children": [{"name": "Limb", "components": [
          {"type": "BoxCollider"}, {"type": "Rigidbody", "id": "limb", "fields": {"isKinematic": true}}]}]
      }
    ]
  }
})";

class HazardContentTest : public testing_support::ContentFixture {
protected:
    HazardContentTest() {
        // The template names its components by type, so the types have to be registered before it
        // is instantiated.
        RegisterGameTypes(TypeRegistry::Global());
        // The materials are stored under the same relative paths that the traffic light's fields
        // use; each gets its own shader name so the test can tell which one was applied.
        WriteFile("materials/Red.json", R"({"format": 1, "asset": "Material", "fields": {"shader": "red"}})");
        WriteFile("materials/Green.json", R"({"format": 1, "asset": "Material", "fields": {"shader": "green"}})");
        WriteFile("templates/Hazards.json", kTemplate);
    }
};

TEST_F(HazardContentTest, ACopiedTemplateWiresEveryHazardToItsOwnParts) {
    Node* copy = assets->Instantiate("templates/Hazards.json", *scene);
    // If loading fails, the first log message is printed, since it says more than a null pointer.
    ASSERT_TRUE(copy) << (log.Entries().empty() ? "" : log.Entries().front().message);
    // One frame lets the components start. The checks on the slot's link, the floor material, the
    // hidden train and the limb's collider depend on that work and not on the template's fields
    // alone.
    Step();

    auto* light = copy->GetComponentInChildren<TrafficLight>();
    ASSERT_TRUE(light);
    EXPECT_FLOAT_EQ(light->timeCooldown, 4);
    // The template links only the light to the slot; the link from the slot back to the light is
    // made at run time.
    EXPECT_EQ(copy->Find("Slot")->GetComponent<CarSlot>()->TrafficLight(), light);
    // IsGreen is true in the template, so the floor must carry the green material and not the red
    // one.
    EXPECT_EQ(light->floorMeshRenderer->sharedMaterial()->shader, "green");
    EXPECT_EQ(light->canvasTransform.get(), copy->Find("Light/Sign"));

    auto* crossing = copy->GetComponentInChildren<TrainSystem>();
    ASSERT_TRUE(crossing);
    EXPECT_FLOAT_EQ(crossing->Speed(), 30);
    ASSERT_EQ(crossing->trains.size(), 1u);
    EXPECT_EQ(crossing->trains[0].get(), copy->Find("Crossing/Train"));
    EXPECT_FALSE(crossing->trains[0]->activeSelf());  // off until its launch, 0.1 s in

    auto* walker = copy->GetComponentInChildren<Pedestriant>();
    ASSERT_TRUE(walker);
    ASSERT_EQ(walker->ragdollRigidbodies.size(), 1u);
    Node* limb = copy->Find("Walker/Limb");
    EXPECT_EQ(&walker->ragdollRigidbodies[0]->node(), limb);
    // The template leaves this collider at its default and lists only the limb's rigidbody, so it
    // is the walker that switches the collider off.
    EXPECT_FALSE(limb->GetComponent<BoxCollider>()->enabled());
}

}  // namespace
