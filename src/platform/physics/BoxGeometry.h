#pragma once

// Exact tests on oriented boxes, for the physics world's rays and trigger pairs: the
// colliders the game uses are boxes, and these answer in a few dozen operations what
// Bullet's general convex algorithms answer by iteration.

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace platform {

/// Where the segment from `from` to `to` (world space) first enters the box of half
/// extents `half` at `pose`: `fraction` along the segment (0 to 1) and the world normal
/// of the face it enters by. False when it misses, and when `from` lies inside the box
/// (a ray does not meet the box it starts in).
bool SegmentEntersBox(const btVector3& from, const btVector3& to, const btTransform& pose, const btVector3& half,
                      btScalar& fraction, btVector3& normal);

/// Whether two boxes overlap or touch, by the separating axis test over their 15 axes.
/// Touching faces count; the edge-by-edge axes allow for rounding as Bullet's box-box
/// contact generation does, so that both agree on what "touching" means.
bool BoxesTouch(const btTransform& poseA, const btVector3& halfA, const btTransform& poseB, const btVector3& halfB);

}  // namespace platform
