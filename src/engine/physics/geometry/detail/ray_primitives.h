#pragma once

#include <limits>

#include "engine/physics/geometry/detail/dvec3.h"

namespace qm::detail {

// Exact first-entry tests of a ray o + t d (d unit) into simple solids. Each assumes
// the origin lies outside the solid (callers test that first) and returns the entry
// distance, or kMiss. None of them loops; NaN inputs simply miss.
inline constexpr double kMiss = std::numeric_limits<double>::infinity();

double raySphere(DVec3 o, DVec3 d, DVec3 center, double radius);
// Side of the finite cylinder around p0..p1 only; the end caps are left to the spheres
// of a capsule, which contain them.
double rayCylinderSide(DVec3 o, DVec3 d, DVec3 p0, DVec3 p1, double radius);
double rayCapsule(DVec3 o, DVec3 d, DVec3 p0, DVec3 p1, double radius);

// Feature of a box that a contact lies on.
enum class BoxFeature { Face, Edge, Corner };

// Hit on the box [-half, half] (its own frame), optionally rounded by `radius`.
struct LocalBoxHit {
    double t = kMiss;
    DVec3 normal;    // unit, in the box frame
    DVec3 boxPoint;  // contact point on the unrounded box
    BoxFeature feature = BoxFeature::Face;
    int faceAxis = 0;  // for Face: the axis whose face was hit
    double faceSign = 1.0;
};

// Plain box, by slabs. False when missed or entered beyond maxT.
bool rayBox(DVec3 o, DVec3 d, DVec3 half, double maxT, LocalBoxHit& hit);
// The box swept by a ball of `radius` > 0: six pushed-out faces, twelve edge cylinders
// and eight corner balls.
bool rayRoundedBox(DVec3 o, DVec3 d, DVec3 half, double radius, double maxT, LocalBoxHit& hit);

// Entry range of the ray into the box [lo, hi] (any frame), clipped to [0, maxT].
bool raySlabs(DVec3 o, DVec3 d, DVec3 lo, DVec3 hi, double maxT, double& tEnter, double& tExit);

}  // namespace qm::detail
