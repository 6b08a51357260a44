#pragma once

#include "engine/math/vec3.h"

namespace qm {

// Contact between two shapes A and B, as contact reports describe it.
struct ShapeContact {
    // Signed gap: positive apart, zero touching, negative penetrating (minus the depth).
    float separation = 0.0f;
    // Unit normal pointing from B toward A: moving A by -separation along it just
    // separates the two.
    Vec3 normal;
    // Point on A's surface; point - normal * separation is the matching point on B.
    Vec3 point;
};

}  // namespace qm
