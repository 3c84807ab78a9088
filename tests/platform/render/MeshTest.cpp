/*
 * Checks blend shapes and mesh validation on a single triangle. Shapes are added to the mesh as
 * one offset per vertex, the skinned renderer holds a weight for each, and ApplyBlendShapes
 * combines the two into new vertices. Input that does not fit is refused with a logged error,
 * while Validate returns its finding as text, empty when there is none.
 */
#include <gtest/gtest.h>

#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

// One triangle facing the camera (-z) with a dent shape pushing its first vertex in.
void MakeTriangle(Mesh& m) {
    m.name = "tri";
    m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    m.triangles = {0, 1, 2};
    // Needs the vertices and triangles set above, since the normals follow from the winding.
    m.RecalculateNormals();
    m.RecalculateBounds();
}

using MeshTest = testing_support::SceneFixture;

TEST_F(MeshTest, BlendShapeWeightsAreClampedToZeroToHundred) {
    Mesh mesh;
    MakeTriangle(mesh);
    ASSERT_EQ(mesh.AddBlendShape("dent0", {{0, 0, 2}, {0, 0, 0}, {0, 0, 0}}), 0);
    ASSERT_EQ(mesh.AddBlendShape("dent1", {{0, 0, 0}, {0, 0, 1}, {0, 0, 0}}), 1);
    auto& skin = CreateNode("body").AddComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(skin.blendShapeCount(), 0) << "no mesh, no shapes";
    skin.sharedMesh = Ref<Mesh>(&mesh);
    EXPECT_EQ(skin.blendShapeCount(), 2);

    struct Case {
        float set, read;
    };
    // The last case leaves shape 1 at weight 0, which the later checks of all weights and of
    // vertex 1 rely on.
    for (const Case c : {Case{50, 50}, Case{-10, 0}, Case{150, 100}, Case{100, 100}, Case{0, 0}}) {
        skin.SetBlendShapeWeight(1, c.set);
        EXPECT_EQ(skin.GetBlendShapeWeight(1), c.read) << "set " << c.set;
    }
    EXPECT_EQ(skin.GetBlendShapeWeight(0), 0);

    skin.SetBlendShapeWeight(2, 40);
    skin.SetBlendShapeWeight(-1, 40);
    EXPECT_EQ(log.Errors().size(), 2u) << "indices outside the mesh are refused";
    EXPECT_EQ(skin.GetBlendShapeWeight(2), 0);
    EXPECT_EQ(skin.blendShapeWeights(), (std::vector<float>{0, 0}));

    skin.SetBlendShapeWeight(0, 50);
    std::vector<glm::vec3> verts, normals;
    // The results go to separate arrays, so the mesh keeps its rest pose. Vertex 0 moves by 2 * 50
    // / 100 = 1.
    mesh.ApplyBlendShapes(skin.blendShapeWeights(), verts, normals);
    EXPECT_EQ(verts[0], glm::vec3(0, 0, 1)) << "half the delta at weight 50";
    EXPECT_EQ(verts[1], mesh.vertices[1]);
}

TEST_F(MeshTest, ShapesThatDoNotFitAreRefusedAndFaultsAreNamed) {
    Mesh mesh;
    MakeTriangle(mesh);
    EXPECT_EQ(mesh.normals[0], glm::vec3(0, 0, -1)) << "clockwise triangles face -z, towards the camera";
    EXPECT_EQ(mesh.bounds().max, glm::vec3(1, 1, 0));
    // One offset for three vertices does not fit; -1 stands for a refusal, as any real index is 0
    // or more.
    EXPECT_EQ(mesh.AddBlendShape("short", {{0, 0, 1}}), -1);
    mesh.AddBlendShape("dent", {{0, 0, 1}, {0, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(mesh.AddBlendShape("dent", {{0, 0, 1}, {0, 0, 0}, {0, 0, 0}}), -1) << "names are unique";
    EXPECT_EQ(mesh.GetBlendShapeIndex("dent"), 0);
    EXPECT_EQ(mesh.GetBlendShapeIndex("none"), -1);
    EXPECT_EQ(log.Errors().size(), 2u);

    EXPECT_EQ(mesh.Validate(), "");
    // Four indices can't form whole triangles. Index 7 is out of range too, but the message is
    // expected to name the count.
    mesh.triangles.push_back(7);
    EXPECT_NE(mesh.Validate().find("multiple of 3"), std::string::npos);
    mesh.triangles = {0, 1, 5};
    EXPECT_NE(mesh.Validate().find("triangles[2] = 5"), std::string::npos);
    // The triangles are put right again so that the single uv for three vertices is the only fault
    // left.
    mesh.triangles = {0, 1, 2};
    mesh.uvs = {{0, 0}};
    EXPECT_NE(mesh.Validate().find("uvs"), std::string::npos);
}

}  // namespace
