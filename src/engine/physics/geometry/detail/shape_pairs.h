#pragma once

#include "engine/physics/geometry/detail/box_frame.h"
#include "engine/physics/geometry/shape.h"

namespace qm::detail {

// Sphere or capsule as core segment and radius (a sphere's core is a point).
struct RoundShape {
    DVec3 a;
    DVec3 b;
    double radius;
};
RoundShape roundOf(const SphereShape& sphere);
RoundShape roundOf(const CapsuleShape& capsule);
// The shape's core and radius; a box yields a zero-size core (callers branch on boxes first).
RoundShape roundOf(const Shape& shape);

// Signed gap between the projections of two boxes on axis L (any length, not zero),
// scaled to L's unit length: > 0 means L separates them.
double boxAxisGap(const BoxFrame& a, const BoxFrame& b, DVec3 axis);

// The fifteen candidate axes (3 + 3 face normals, then the edge-by-edge products);
// products of near-parallel edges come back as zero and are to be skipped.
void boxBoxAxes(const BoxFrame& a, const BoxFrame& b, DVec3 out[15]);

// Separating axis test; touching counts as overlapping.
bool boxesOverlap(const BoxFrame& a, const BoxFrame& b);

// Exact squared distance between two boxes known to be apart, with the nearest
// points: the nearest pair always involves an edge of one box against the other.
double boxBoxDistanceSq(const BoxFrame& a, const BoxFrame& b, DVec3& onA, DVec3& onB);

}  // namespace qm::detail
