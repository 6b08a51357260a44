/*
 * Adapts the optional results of the geometry queries to functions that return a bool and fill a
 * caller's struct. The casts share one copying helper. When a query finds nothing, the caller's
 * struct keeps its old contents.
 */
#include "engine/physics/narrowphase.h"

#include "engine/physics/geometry/capsule_cast.h"
#include "engine/physics/geometry/contact_query.h"
#include "engine/physics/geometry/proximity.h"
#include "engine/physics/geometry/ray_cast.h"
#include "engine/physics/geometry/sphere_cast.h"

namespace qm::narrowphase {

namespace {
bool take(const std::optional<ShapeHit>& h, CastHit& out) {
    if (!h) return false;
    out.distance = h->distance;
    out.point = h->point;
    out.normal = h->normal;
    out.initialOverlap = h->initialOverlap;
    return true;
}
}  // namespace

bool raycast(const Shape& target, Vec3 origin, Vec3 direction, float maxDistance, CastHit& hit) {
    return take(rayCast(origin, direction, maxDistance, target), hit);
}

bool sphereCast(const Shape& target, Vec3 center, float radius, Vec3 direction, float maxDistance, CastHit& hit) {
    return take(qm::sphereCast(SphereShape{center, radius}, direction, maxDistance, target), hit);
}

bool capsuleCast(const Shape& target, Vec3 p0, Vec3 p1, float radius, Vec3 direction, float maxDistance,
                 CastHit& hit) {
    return take(qm::capsuleCast(CapsuleShape{p0, p1, radius}, direction, maxDistance, target), hit);
}

// The qualifier picks the geometry function; without it, this function with the same name and
// parameters would be a candidate as well.
bool overlaps(const Shape& a, const Shape& b) { return qm::overlaps(a, b); }

bool contact(const Shape& a, const Shape& b, float maxSeparation, Contact& out) {
    // The result is seen from a's side, so a caller wanting both views asks again with the shapes
    // swapped, as findPairs does.
    std::optional<ShapeContact> c = qm::contact(a, b, maxSeparation);
    if (!c) return false;
    out.separation = c->separation;
    out.normal = c->normal;
    out.point = c->point;
    return true;
}

}  // namespace qm::narrowphase
