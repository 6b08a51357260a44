#pragma once

#include "engine/physics/geometry/detail/dvec3.h"
#include "engine/physics/geometry/shape_hit.h"

namespace qm::detail {

// The hits a sphere or capsule cast reports, and the ball point both need for them.

// Touching or overlapping at the start: distance 0, normal against the cast.
inline ShapeHit startHit(DVec3 point, DVec3 dir) { return {0.0f, point.toFloat(), (-dir).toFloat(), true}; }

inline ShapeHit contactHit(double t, DVec3 point, DVec3 normal, DVec3 dir) {
    if (!(lengthSq(normal) > 0.0)) normal = -dir;  // zero radii met dead on
    return {static_cast<float>(t), point.toFloat(), normal.toFloat(), false};
}

// Nearest point of a ball (centre c, radius r) to p, given p's nearest core point c.
inline DVec3 nearestOnBall(DVec3 c, double r, DVec3 p) {
    DVec3 off = p - c;
    double len = length(off);
    return len <= r ? p : c + off * (r / len);
}

}  // namespace qm::detail
