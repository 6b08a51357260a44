#pragma once

#include <optional>

#include "engine/physics/geometry/shape.h"
#include "engine/physics/geometry/shape_hit.h"

namespace qm {

// Exact sweep of `capsule` along `direction` (normalised internally) for up to
// maxDistance; the earliest distance at which it touches `target`.
// - Already touching or overlapping at the start: distance 0, normal = -direction,
//   initialOverlap = true, point = target point nearest the core segment.
// - maxDistance may be +infinity. Zero direction, NaN or non-positive maxDistance,
//   or any other non-finite input: no hit.
// - Normal: exact box axis when the contact is on a face (also when the capsule lies
//   flat on a face and meets it along a line); otherwise the unit vector from the
//   contact point to the nearest point of the capsule's core segment at contact.
std::optional<ShapeHit> capsuleCast(const CapsuleShape& capsule, Vec3 direction, float maxDistance,
                                    const Shape& target);

}  // namespace qm
