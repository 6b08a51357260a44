#pragma once

#include "engine/math/vec3.h"

namespace qm {

// Solid ball in world space. A radius of 0 is a point; a negative radius acts as its
// magnitude.
struct SphereShape {
    Vec3 center;
    float radius = 0.0f;
};

}  // namespace qm
