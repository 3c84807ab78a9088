#include "platform/physics/BoxGeometry.h"

#include <cmath>
#include <limits>

namespace platform {

bool SegmentEntersBox(const btVector3& from, const btVector3& to, const btTransform& pose, const btVector3& half,
                      btScalar& fraction, btVector3& normal) {
    // In the box's own frame the box is [-half, half] and the test is three slabs.
    const btVector3 start = pose.invXform(from);
    const btVector3 delta = pose.invXform(to) - start;
    btScalar enter = -std::numeric_limits<btScalar>::infinity();
    btScalar exit = std::numeric_limits<btScalar>::infinity();
    int enterAxis = -1;
    btScalar enterSign = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar s = start[axis], d = delta[axis], h = half[axis];
        if (d == 0) {
            if (s < -h || s > h) return false;
            continue;
        }
        // The slab's near face is the one the segment runs towards.
        const btScalar nearFace = d > 0 ? -h : h;
        const btScalar tNear = (nearFace - s) / d;
        const btScalar tFar = (-nearFace - s) / d;
        if (tNear > enter) {
            enter = tNear;
            enterAxis = axis;
            enterSign = d > 0 ? -1 : 1;
        }
        if (tFar < exit) exit = tFar;
        if (enter > exit) return false;
    }
    // Starting inside (or with no moving axis at all) is no entry.
    if (enterAxis < 0 || enter < 0 || enter > 1 || enter > exit) return false;
    fraction = enter;
    btVector3 local(0, 0, 0);
    local[enterAxis] = enterSign;
    normal = pose.getBasis() * local;
    return true;
}

bool BoxesTouch(const btTransform& poseA, const btVector3& halfA, const btTransform& poseB, const btVector3& halfB) {
    const btMatrix3x3& a = poseA.getBasis();
    const btMatrix3x3& b = poseB.getBasis();
    // B's axes and centre in A's frame: r[i][j] = a_i . b_j.
    const btVector3 offset = poseB.getOrigin() - poseA.getOrigin();
    btScalar r[3][3], q[3][3], t[3];
    for (int i = 0; i < 3; ++i) {
        const btVector3 ai = a.getColumn(i);
        t[i] = ai.dot(offset);
        for (int j = 0; j < 3; ++j) {
            r[i][j] = ai.dot(b.getColumn(j));
            q[i][j] = std::fabs(r[i][j]);
        }
    }
    // A's faces, then B's faces: apart when the gap along the axis is positive.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(t[i]) - (halfA[i] + halfB[0] * q[i][0] + halfB[1] * q[i][1] + halfB[2] * q[i][2]) > 0)
            return false;
    for (int j = 0; j < 3; ++j) {
        const btScalar tb = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tb) - (halfB[j] + halfA[0] * q[0][j] + halfA[1] * q[1][j] + halfA[2] * q[2][j]) > 0)
            return false;
    }
    // Edge by edge: a_i x b_j. Nearly parallel edges give a near-zero axis whose gap
    // is all rounding, so the projections are padded a little and a gap within a float
    // epsilon still counts as touching there.
    constexpr btScalar pad = 1e-5f;
    constexpr btScalar epsilon = std::numeric_limits<btScalar>::epsilon();
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar distance = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            const btScalar reach = halfA[i1] * (q[i2][j] + pad) + halfA[i2] * (q[i1][j] + pad) +
                                   halfB[j1] * (q[i][j2] + pad) + halfB[j2] * (q[i][j1] + pad);
            const btScalar gap = std::fabs(distance) - reach;
            if (gap > epsilon) return false;
            // The axis's length: |a_i x b_j| = sqrt(1 - (a_i . b_j)^2).
            const btScalar length2 = 1 - r[i][j] * r[i][j];
            if (gap > 0 && length2 > epsilon * epsilon) return false;
        }
    }
    return true;
}

}  // namespace platform
