#pragma once

#include <variant>

#include "engine/physics/geometry/aabb.h"
#include "engine/physics/geometry/box_shape.h"
#include "engine/physics/geometry/capsule_shape.h"
#include "engine/physics/geometry/sphere_shape.h"

namespace qm {

// Any collision volume the geometry layer understands, in world space.
using Shape = std::variant<BoxShape, SphereShape, CapsuleShape>;

// Smallest float box that surely contains the shape: computed in double and rounded
// outward, so the broadphase never culls a touching query. Non-finite shapes give a
// box with non-finite corners (Aabb::isValid() is false).
Aabb boundsOf(const Shape& shape);
Aabb boundsOf(const BoxShape& box);
Aabb boundsOf(const SphereShape& sphere);
Aabb boundsOf(const CapsuleShape& capsule);

// True when every coordinate, radius, rotation component and extent is finite.
bool isFinite(const Shape& shape);
bool isFinite(const BoxShape& box);
bool isFinite(const SphereShape& sphere);
bool isFinite(const CapsuleShape& capsule);

}  // namespace qm
