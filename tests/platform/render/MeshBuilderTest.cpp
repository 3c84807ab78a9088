/*
 * Checks the geometry that the builder produces: closed solids must face outwards, and transform,
 * colour and face mask must act on the pieces added under them. Pieces gather in the builder until
 * Build hands them over as a mesh and leaves the builder empty.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilder.h"

using platform::MeshBuilder;

namespace {

// Every face of a closed convex solid faces away from its centre.
void ExpectOutward(const platform::Mesh& mesh, const glm::vec3& centre) {
    // Indices are checked first because the loop uses them to read the vertex arrays. A failure
    // here leaves only this helper; the caller goes on with its next case.
    ASSERT_EQ(mesh.Validate(), "");
    for (std::size_t t = 0; t < mesh.triangles.size(); t += 3) {
        const glm::vec3 a = mesh.vertices[mesh.triangles[t]], b = mesh.vertices[mesh.triangles[t + 1]],
                        c = mesh.vertices[mesh.triangles[t + 2]];
        const glm::vec3 wound = glm::cross(b - a, c - a);  // clockwise from the front
        // From the centre to the middle of the triangle. In a convex solid this makes an acute
        // angle with the outward normal, so both dot products must be above 0.
        const glm::vec3 out = (a + b + c) / 3.0f - centre;
        EXPECT_GT(glm::dot(wound, out), 0) << "triangle " << t / 3;
        EXPECT_GT(glm::dot(mesh.normals[mesh.triangles[t]], out), 0) << "normal of triangle " << t / 3;
    }
}

}  // namespace

TEST(MeshBuilder, ClosedSolidsFaceOutwards) {
    struct Case {
        const char* name;
        // A plain function pointer suffices because the lambdas below capture nothing.
        void (*add)(MeshBuilder&);
        glm::vec3 centre;
    };
    // The prism is given with its outline in both senses and its ends in both orders, and must
    // face outwards either way.
    const Case cases[] = {
        {"box", [](MeshBuilder& b) { b.Box({1, 2, 3}, {2, 1, 4}); }, {1, 2, 3}},
        {"prism clockwise", [](MeshBuilder& b) { b.Prism({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, -1, 1); }, {0, 0.5f, 0.5f}},
        {"prism other sense", [](MeshBuilder& b) { b.Prism({{0, 1}, {1, 1}, {1, 0}, {0, 0}}, 1, -1); }, {0, 0.5f, 0.5f}},
        {"cylinder", [](MeshBuilder& b) { b.Cylinder({0.5f, 0.3f, -2}, 0.3f, 0.2f, 8); }, {0.5f, 0.3f, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder builder;
        c.add(builder);
        ExpectOutward(*builder.Build(c.name), c.centre);
    }
}

TEST(MeshBuilder, TransformColourAndFlatPieces) {
    MeshBuilder builder;
    builder.color = platform::Color::red();
    builder.transform = glm::translate(glm::mat4(1), glm::vec3(10, 0, 0));
    builder.Box({0, 0.5f, 0}, {1, 1, 1}, 0b001000);  // no bottom
    const std::size_t boxVertices = builder.vertexCount();
    // Six faces of 4 vertices less the bottom one: 24 - 4 = 20.
    EXPECT_EQ(boxVertices, 20u);
    builder.color = platform::Color::white();
    // The box keeps the offset and colour that were set when it was added; only the following
    // pieces use the new ones.
    builder.transform = glm::mat4(1);
    builder.Ribbon({{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {5, 0, 10}}, 1, 2, 0.01f);  // repeated point skipped
    builder.Disc({0, 0, 20}, 1, 6);
    auto mesh = builder.Build("pieces");
    EXPECT_EQ(builder.vertexCount(), 0u);
    ASSERT_EQ(mesh->Validate(), "");
    // The box is 1 wide about x = 10, so it ends at 10.5, beyond the ribbon and the disc.
    EXPECT_FLOAT_EQ(mesh->bounds().max.x, 10.5f);
    EXPECT_EQ(mesh->colors[0].g, 0.0f);
    for (std::size_t i = boxVertices; i < mesh->vertices.size(); ++i) {
        EXPECT_GT(mesh->normals[i].y, 0.99f) << i;
        EXPECT_EQ(mesh->colors[i].g, 1.0f);
    }
    // Two ribbon quads (8 vertices) and a hexagon (6): the ribbon is 3 wide.
    EXPECT_EQ(mesh->vertices.size(), boxVertices + 14);
    // Vertices 0 and 3 of the first quad are the two sides of the ribbon's start, 1 + 2 apart.
    EXPECT_NEAR(glm::length(mesh->vertices[boxVertices] - mesh->vertices[boxVertices + 3]), 3.0f, 1e-4f);
}
