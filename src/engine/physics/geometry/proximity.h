#pragma once

#include "engine/physics/geometry/shape.h"

namespace qm {

// Exact overlap test for every pair of shapes. Touching (distance exactly 0) counts
// as overlapping. Box against box uses the fifteen separating axes in double.
// Non-finite input never overlaps.
bool overlaps(const Shape& a, const Shape& b);

// Exact distance between the surfaces; 0 when touching or overlapping. Non-finite
// input gives +infinity.
float distance(const Shape& a, const Shape& b);

}  // namespace qm
