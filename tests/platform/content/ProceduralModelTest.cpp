/*
 * Checks that models described as lists of parts become meshes, that equal lists share one mesh,
 * and that the built renderer stays out of saved content. Each test writes the same props file,
 * instantiates it into the scene and looks up nodes by name. Lamp A and Lamp B have identical
 * parts while Road differs, so comparing mesh pointers shows whether the sharing goes by shape.
 */
#include <gtest/gtest.h>

#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentWriter.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralModel.h"
#include "support/ContentFixture.h"

using namespace platform;

namespace {

class ProceduralModelTest : public testing_support::ContentFixture {};

const char* kProps = R"({
  "format": 1,
  "root": {
    "name": "Props",
    "children": [
      {"name": "Lamp A", "components": [{"type": "ProceduralModel", "fields": {"parts": [
        {"shape": "Box", "centre": [0, 1, 0], "size": [0.2, 2, 0.2], "color": [0.2, 0.2, 0.2, 1]},
        {"shape": "Cylinder", "centre": [0, 2, 0], "size": [0.3, 0.5, 0.5], "segments": 6}]}}]},
      {"name": "Lamp B", "components": [{"type": "ProceduralModel", "fields": {"parts": [
        {"shape": "Box", "centre": [0, 1, 0], "size": [0.2, 2, 0.2], "color": [0.2, 0.2, 0.2, 1]},
        {"shape": "Cylinder", "centre": [0, 2, 0], "size": [0.3, 0.5, 0.5], "segments": 6}]}}]},
      {"name": "Road", "components": [{"type": "ProceduralModel", "fields": {"parts": [
        {"shape": "Ribbon", "size": [4, 0, 0], "points": [[0, 0, 0], [0, 0, 10], [10, 0, 20]]},
        {"shape": "Disc", "size": [3, 0, 0], "segments": 8}]}}]}
    ]
  }
})";

}  // namespace

TEST_F(ProceduralModelTest, BuildsItsPartsOnceForEveryModelOfTheSameShape) {
    WriteFile("props/Props.json", kProps);
    Node* root = assets->Instantiate("props/Props.json", *scene);
    ASSERT_TRUE(root);
    auto* a = root->Find("Lamp A")->GetComponent<MeshRenderer>();
    auto* b = root->Find("Lamp B")->GetComponent<MeshRenderer>();
    auto* road = root->Find("Road")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(a && b && road);
    EXPECT_EQ(a->mesh.get(), b->mesh.get());
    EXPECT_NE(a->mesh.get(), road->mesh.get());
    // The box gives 24 vertices, four for each of six faces, and the six-sided cylinder 2 * 6 + 6
    // * 4 = 36, so 60 in all.
    EXPECT_EQ(a->mesh->vertices.size(), 24u + 2 * 6 + 6 * 4);  // box, cylinder caps and sides
    // Three ribbon points make two stretches of four vertices, and the eight-segment disc adds
    // eight, which gives 16.
    EXPECT_EQ(road->mesh->vertices.size(), 2u * 4 + 8);
    // The cylinder is centred at y = 2 with height 0.5, so it ends at 2.25, above the box, whose
    // top is at 1 + 2 / 2 = 2.
    EXPECT_FLOAT_EQ(a->mesh->bounds().max.y, 2.25f);
    EXPECT_FLOAT_EQ(a->mesh->colors[0].r, 0.2f);
    ASSERT_TRUE(a->sharedMaterial());
    // Lamp and road have different meshes but still use one material, since colour is kept in the
    // vertices.
    EXPECT_EQ(a->sharedMaterial(), road->sharedMaterial());

    scene->DestroyImmediate(root->Find("Lamp A"));
    EXPECT_TRUE(b->mesh);  // the other lamp still holds the shared mesh
}

TEST_F(ProceduralModelTest, SavesAndCopiesAsItsPartsAloneAndIsBuiltAgainInTheCopy) {
    WriteFile("props/Props.json", kProps);
    Node* root = assets->Instantiate("props/Props.json", *scene);
    ASSERT_TRUE(root);
    std::string error;
    const std::string saved = ContentWriter::WriteTree(*root, nullptr, TypeRegistry::Global(), error, "props/Saved.json");
    ASSERT_EQ(error, "");
    EXPECT_EQ(saved.find("MeshRenderer"), std::string::npos);  // made on creation, not content
    EXPECT_NE(saved.find("ProceduralModel"), std::string::npos);

    Node& copy = scene->Instantiate(*root->Find("Lamp A"));
    // A renderer copied along with the node would come on top of the one the model makes, and the
    // count would be two.
    ASSERT_EQ(copy.GetComponents<MeshRenderer>().size(), 1u);  // its own, not a copy of the old one
    EXPECT_EQ(copy.GetComponent<MeshRenderer>()->mesh.get(), root->Find("Lamp A")->GetComponent<MeshRenderer>()->mesh.get());
}
