#pragma once

#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace qm {

// Solid box in world space, turned freely in 3D. The rotation need not be exactly
// unit (it is normalised before use); negative half extents act as their magnitude.
struct BoxShape {
    Vec3 center;
    Quat rotation;
    Vec3 halfExtents;
};

}  // namespace qm
