#pragma once

#include <cmath>

#include "engine/physics/geometry/detail/dvec3.h"

namespace qm::detail {

// Checks and converts the common cast arguments. The direction is renormalised in
// double so distances are exact along it. False (no hit) for a zero or non-finite
// direction and for a NaN or non-positive maximum distance; +infinity is unbounded.
inline bool prepareCast(Vec3 direction, float maxDistance, DVec3& dir, double& maxT) {
    if (!direction.isFinite() || !(maxDistance > 0.0f)) return false;
    dir = normalizedOrZero(DVec3(direction));
    maxT = maxDistance;
    return lengthSq(dir) > 0.0;
}

}  // namespace qm::detail
