/*
 * Holds ComposeLocalMatrix and MultiplyMatrices to the exact bits of glm's own results. The first
 * test builds a matrix for each placement both ways, through the platform's function and through
 * plain glm calls; the second multiplies every ordered pair of the glm matrices both ways. No
 * tolerance is allowed, so merely reordering the float arithmetic can fail here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/math/Rotation.h"
#include "platform/math/TransformCompose.h"

using namespace platform;

namespace {

struct Placement {
    glm::vec3 position;
    glm::vec3 euler;
    glm::vec3 scale;
};

// Negative zeros, exact zeros from quarter turns, mirrors and large offsets: where a
// reordered sum or a skipped product by zero or one would show in the bits.
const Placement placements[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{-0.0f, 0, -0.0f}, {0, 90, 0}, {1, 1, 1}},
    {{12.5f, -3, 1e5f}, {0, 180, 0}, {1, 1, 1}},
    {{-7.25f, 0.75f, 2.05f}, {33.3f, -71.9f, 12.1f}, {2, 0.5f, -1}},
    {{1e-7f, -1e-7f, 3}, {-90, 270, 45}, {-0.0f, 1, 3}},
    {{4096.1f, 0.1f, -4096.3f}, {359.9f, 0.01f, -180}, {1e3f, 1e-3f, 1}},
};

// The scale stands rightmost, so a point is scaled first, then turned, then moved.
glm::mat4 GlmLocal(const Placement& p) {
    return glm::scale(glm::translate(glm::mat4(1), p.position) * glm::mat4_cast(QuaternionFromEuler(p.euler)), p.scale);
}

// Compares memory because == would call -0.0f and 0.0f equal.
bool SameBits(const glm::mat4& a, const glm::mat4& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(TransformCompose, LocalMatricesMatchGlmToTheBit) {
    for (const Placement& p : placements) {
        SCOPED_TRACE(testing::Message() << p.position.x << " " << p.euler.y << " " << p.scale.x);
        EXPECT_TRUE(SameBits(ComposeLocalMatrix(p.position, QuaternionFromEuler(p.euler), p.scale), GlmLocal(p)));
    }
}

TEST(TransformCompose, ProductsMatchGlmToTheBit) {
    std::vector<glm::mat4> matrices;
    for (const Placement& p : placements) matrices.push_back(GlmLocal(p));
    for (const glm::mat4& a : matrices)
        for (const glm::mat4& b : matrices) EXPECT_TRUE(SameBits(MultiplyMatrices(a, b), a * b));
}
