#pragma once

#include <optional>

#include "engine/physics/geometry/shape.h"
#include "engine/physics/geometry/shape_contact.h"

namespace qm {

// Contact between A and B (see ShapeContact for the sign and direction conventions),
// or none when the separation exceeds maxSeparation or any input is non-finite.
// - Exact whenever the shapes are apart or touch, and for sphere and capsule cores
//   that stay outside the other shape (every pair but box-box in that case).
// - A round shape whose core has entered a box is pushed out along the separating
//   axis of least depth (box faces and core-by-edge axes); exact for that motion.
// - Two round shapes whose cores meet part across both cores (perpendicular to
//   each, toward the side A's middle leans to; in the xy plane for parallel upright
//   cores), or world up for two coinciding ball centres.
// - Two penetrating boxes use the separating axis of least overlap; the point is the
//   middle of A's deepest vertices along it (approximate, but on A's surface).
std::optional<ShapeContact> contact(const Shape& a, const Shape& b, float maxSeparation);

}  // namespace qm
