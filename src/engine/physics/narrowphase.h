#pragma once

#include "engine/math/vec3.h"
#include "engine/physics/geometry/shape.h"

namespace qm::narrowphase {

// The exact tests the physics world asks of one target shape.
struct CastHit {
    float distance = 0.0f;
    Vec3 point;
    Vec3 normal;
    bool initialOverlap = false;  // met at the start: distance 0, normal -direction
};

// `direction` is unit. A ray starting inside the target does not hit it. A cast shape
// overlapping the target at the start hits with distance 0 and normal -direction.
bool raycast(const Shape& target, Vec3 origin, Vec3 direction, float maxDistance, CastHit& hit);
bool sphereCast(const Shape& target, Vec3 center, float radius, Vec3 direction, float maxDistance, CastHit& hit);
bool capsuleCast(const Shape& target, Vec3 p0, Vec3 p1, float radius, Vec3 direction, float maxDistance,
                 CastHit& hit);
bool overlaps(const Shape& a, const Shape& b);

// Separation (negative when penetrating), the normal from b toward a, and a point on a's
// surface with point - normal * separation on b's surface. False when farther than maxSeparation.
struct Contact {
    float separation = 0.0f;
    Vec3 normal;
    Vec3 point;
};
bool contact(const Shape& a, const Shape& b, float maxSeparation, Contact& out);

}  // namespace qm::narrowphase
