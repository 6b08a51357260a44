#pragma once

#include "engine/physics/geometry/detail/dvec3.h"

namespace qm::detail {

// Side-on contact of two segments: a..b moving along unit d, and p..q fixed. The
// result is the first time in (0, maxT] at which the two come within `radius` with
// the nearest points strictly on both interiors (end points are other features and
// are found by sphere casts). False when parallel, already within radius, receding,
// or when the nearest points at that time fall outside either segment.
struct InteriorApproach {
    double t = 0.0;
    double s = 0.0;  // on the moving segment
    double u = 0.0;  // on the fixed segment
    DVec3 normal;    // unit, from the fixed segment toward the moving one
};
bool interiorApproach(DVec3 a, DVec3 b, DVec3 d, DVec3 p, DVec3 q, double radius, double maxT,
                      InteriorApproach& out);

}  // namespace qm::detail
