#pragma once

#include "engine/math/vec3.h"

namespace qm {

// Solid capsule in world space: every point within `radius` of the core segment
// p0..p1. p0 == p1 makes it a sphere; a negative radius acts as its magnitude.
struct CapsuleShape {
    Vec3 p0;
    Vec3 p1;
    float radius = 0.0f;
};

}  // namespace qm
