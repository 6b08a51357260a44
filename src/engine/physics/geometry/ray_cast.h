#pragma once

#include <optional>

#include "engine/physics/geometry/shape.h"
#include "engine/physics/geometry/shape_hit.h"

namespace qm {

// Exact ray cast: origin + direction * t for t in (0, maxDistance].
// - direction is normalised internally; maxDistance may be +infinity (unbounded);
//   a zero direction, a NaN or non-positive maxDistance and any other non-finite
//   input give no hit (the caller decides whether to log it);
// - a ray that starts inside the target, or on its surface, does not hit it;
// - the hit point is where the ray meets the surface; the normal faces the ray's side
//   (exact box axis on boxes). initialOverlap is always false for rays.
std::optional<ShapeHit> rayCast(Vec3 origin, Vec3 direction, float maxDistance, const Shape& target);

}  // namespace qm
