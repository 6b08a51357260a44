/*
 * Accepts finite boxes with ordered corners, including flat ones.
 */
#include "engine/physics/geometry/aabb.h"

namespace qm {

bool Aabb::isValid() const {
    return min.isFinite() && max.isFinite() && min.x <= max.x && min.y <= max.y && min.z <= max.z;
}

}  // namespace qm
