#pragma once

#include "engine/math/vec3.h"

namespace qm {

// Result of a ray, sphere or capsule cast against one shape.
struct ShapeHit {
    // Distance travelled along the (unit) cast direction until first contact.
    float distance = 0.0f;
    // Contact point on the target's surface.
    Vec3 point;
    // Unit normal pointing away from the hit surface, toward the caster. Faces give the
    // box's own axis exactly; edges and corners give the direction from the contact
    // point to the caster's core (centre or segment) point.
    Vec3 normal;
    // The cast shape already touched or overlapped the target where it started. Then
    // distance is 0, normal is -direction and point is the target's point nearest to
    // the caster's core (a core point itself when the core is inside the target).
    bool initialOverlap = false;
};

}  // namespace qm
