/*
 * Multiplies 4x4 matrices and composes translation, rotation and scale, with SSE2 lanes where
 * available and plain glm otherwise. Both SSE2 functions pass their columns through Column, which
 * handles the four rows of a column together. Floating-point addition is not associative, so
 * regrouping any sum here could change the last bits and break the match with glm.
 */
#include "platform/math/TransformCompose.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#else
#include <glm/gtc/matrix_transform.hpp>
#endif

namespace platform {

#if defined(__SSE2__)

namespace {

// One column of a product: ((a0 * b0 + a1 * b1) + a2 * b2) + a3 * b3, lane by lane,
// which is glm's order of operations for every row.
__m128 Column(const __m128 (&a)[4], const float* b) {
    __m128 sum = _mm_add_ps(_mm_mul_ps(a[0], _mm_set1_ps(b[0])), _mm_mul_ps(a[1], _mm_set1_ps(b[1])));
    sum = _mm_add_ps(sum, _mm_mul_ps(a[2], _mm_set1_ps(b[2])));
    return _mm_add_ps(sum, _mm_mul_ps(a[3], _mm_set1_ps(b[3])));
}

}  // namespace

glm::mat4 MultiplyMatrices(const glm::mat4& a, const glm::mat4& b) {
    // Unaligned loads and stores, because a glm::mat4 need not sit on a 16-byte boundary.
    const __m128 columns[4] = {_mm_loadu_ps(&a[0][0]), _mm_loadu_ps(&a[1][0]), _mm_loadu_ps(&a[2][0]),
                               _mm_loadu_ps(&a[3][0])};
    glm::mat4 result;
    for (int j = 0; j < 4; ++j) _mm_storeu_ps(&result[j][0], Column(columns, &b[j][0]));
    return result;
}

glm::mat4 ComposeLocalMatrix(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    // The translation as glm::translate makes it from the identity.
    const __m128 identity[4] = {_mm_setr_ps(1, 0, 0, 0), _mm_setr_ps(0, 1, 0, 0), _mm_setr_ps(0, 0, 1, 0),
                                _mm_setr_ps(0, 0, 0, 1)};
    const float moved[4] = {position.x, position.y, position.z, 1};
    __m128 translation[4] = {identity[0], identity[1], identity[2], identity[3]};
    {
        // Not a plain copy of position: a y of -0 comes out as +0, since 0 * x + 1 * -0 adds to +0
        // for a positive x.
        __m128 sum = _mm_add_ps(_mm_mul_ps(identity[0], _mm_set1_ps(moved[0])),
                                _mm_mul_ps(identity[1], _mm_set1_ps(moved[1])));
        sum = _mm_add_ps(sum, _mm_mul_ps(identity[2], _mm_set1_ps(moved[2])));
        translation[3] = _mm_add_ps(sum, identity[3]);
    }
    const glm::mat4 turn = glm::mat4_cast(rotation);
    glm::mat4 result;
    const float factor[4] = {scale.x, scale.y, scale.z, 1};
    for (int j = 0; j < 4; ++j) {
        __m128 column = Column(translation, &turn[j][0]);
        // Scale multiplies the three axis columns only. With position.x 5 and scale.x 2, column 0
        // doubles while the translation column keeps its 5.
        if (j < 3) column = _mm_mul_ps(column, _mm_set1_ps(factor[j]));
        _mm_storeu_ps(&result[j][0], column);
    }
    return result;
}

#else

glm::mat4 MultiplyMatrices(const glm::mat4& a, const glm::mat4& b) { return a * b; }

glm::mat4 ComposeLocalMatrix(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    return glm::scale(glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation), scale);
}

#endif

}  // namespace platform
