#pragma once

#include <optional>

#include "engine/physics/geometry/shape.h"
#include "engine/physics/geometry/shape_hit.h"

namespace qm {

// Exact sweep of `sphere` along `direction` (normalised internally) for up to
// maxDistance; the earliest distance at which it touches `target`.
// - Already touching or overlapping at the start (distance <= 0): a hit with
//   distance 0, normal = -direction, initialOverlap = true (see ShapeHit).
// - maxDistance may be +infinity. Zero direction, NaN or non-positive maxDistance,
//   or any other non-finite input: no hit.
// - Normal: exact box axis on faces; on edges, corners and round targets the unit
//   vector from the contact point to the sphere's centre at contact.
std::optional<ShapeHit> sphereCast(const SphereShape& sphere, Vec3 direction, float maxDistance, const Shape& target);

}  // namespace qm
