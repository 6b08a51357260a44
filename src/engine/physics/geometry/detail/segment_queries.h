#pragma once

#include "engine/physics/geometry/detail/dvec3.h"

namespace qm::detail {

// Closest-point queries in double. Segments are a..b with parameter s in [0, 1].

double closestParamOnSegment(DVec3 p, DVec3 a, DVec3 b);
inline DVec3 pointOnSegment(DVec3 a, DVec3 b, double s) { return a + (b - a) * s; }

struct SegmentPair {
    double s = 0.0;  // on the first segment
    double t = 0.0;  // on the second segment
    DVec3 p;         // closest point on the first
    DVec3 q;         // closest point on the second
    double distSq = 0.0;
};
SegmentPair closestSegmentSegment(DVec3 a0, DVec3 a1, DVec3 b0, DVec3 b1);

// Nearest point of the box [-half, half] (its own frame).
DVec3 clampToBox(DVec3 p, DVec3 half);

// Part of the segment inside the closed box [-half, half], as a parameter range.
bool clipSegmentToBox(DVec3 a, DVec3 b, DVec3 half, double& s0, double& s1);

struct SegmentBoxClosest {
    double s = 0.0;  // on the segment
    DVec3 segPoint;
    DVec3 boxPoint;
    double distSq = 0.0;
    bool intersects = false;  // the segment meets the closed box; points are then equal
};
// Exact: either the segment meets the box, or the nearest pair is an end point against
// the box or the segment against one of the twelve edges.
SegmentBoxClosest closestSegmentLocalBox(DVec3 a, DVec3 b, DVec3 half);

// Box edge `e` (0..11) as end points: edges 4k..4k+3 run along axis k.
void boxEdge(DVec3 half, int e, DVec3& from, DVec3& to);
DVec3 boxCorner(DVec3 half, int c);

}  // namespace qm::detail
