#pragma once

#include "engine/math/vec3.h"
#include "engine/physics/geometry/box_shape.h"

namespace qm {

// Closest-point helpers, computed in double.

// Nearest point of segment a..b to p.
Vec3 closestPointOnSegment(Vec3 p, Vec3 a, Vec3 b);

// Nearest point of the solid box to p (p itself when inside).
Vec3 closestPointOnBox(Vec3 p, const BoxShape& box);

struct SegmentPairClosestPoints {
    float s = 0.0f;  // parameter on a0..a1, in [0, 1]
    float t = 0.0f;  // parameter on b0..b1, in [0, 1]
    Vec3 onA;
    Vec3 onB;
    float distance = 0.0f;
};
// Nearest points of segments a0..a1 and b0..b1 (either may be a single point). For
// parallel segments one of the nearest pairs.
SegmentPairClosestPoints closestPointsSegmentSegment(Vec3 a0, Vec3 a1, Vec3 b0, Vec3 b1);

struct SegmentBoxClosestPoints {
    float s = 0.0f;  // parameter on the segment
    Vec3 onSegment;
    Vec3 onBox;
    float distance = 0.0f;  // 0 when the segment meets the solid box
};
// Nearest points of segment a..b and the solid box. When they meet, both points are
// the middle of the part of the segment inside the box.
SegmentBoxClosestPoints closestPointsSegmentBox(Vec3 a, Vec3 b, const BoxShape& box);

}  // namespace qm
