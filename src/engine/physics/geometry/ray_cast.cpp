/*
 * Casts a ray against a box, sphere or capsule and reports where it meets the surface. rayCast
 * filters the input and lets prepareCast fill the direction and range, then the target's type
 * selects a castRay overload. The overloads work in double, and makeHit narrows the result to
 * float.
 */
#include "engine/physics/geometry/ray_cast.h"

#include "engine/physics/geometry/detail/box_frame.h"
#include "engine/physics/geometry/detail/cast_input.h"
#include "engine/physics/geometry/detail/ray_primitives.h"
#include "engine/physics/geometry/detail/segment_queries.h"

namespace qm {

namespace {

using namespace detail;

ShapeHit makeHit(double t, DVec3 point, DVec3 normal, DVec3 dir) {
    if (!(lengthSq(normal) > 0.0)) normal = -dir;  // a zero-radius target hit dead on
    return {static_cast<float>(t), point.toFloat(), normal.toFloat(), false};
}

std::optional<ShapeHit> castRay(DVec3 o, DVec3 d, double maxT, const BoxShape& box) {
    BoxFrame f(box);
    LocalBoxHit h;
    // Rotation keeps lengths, so the t found in the box's frame is also the distance in world
    // space.
    if (!rayBox(f.toLocalPoint(o), f.toLocalDir(d), f.half, maxT, h)) return std::nullopt;
    return makeHit(h.t, f.toWorldPoint(h.boxPoint), f.faceNormal(h.faceAxis, h.faceSign), d);
}

std::optional<ShapeHit> castRay(DVec3 o, DVec3 d, double maxT, const SphereShape& sphere) {
    DVec3 c(sphere.center);
    double t = raySphere(o, d, c, std::fabs(static_cast<double>(sphere.radius)));
    // Negated so that a NaN t counts as a miss too.
    if (!(t <= maxT)) return std::nullopt;
    DVec3 p = o + d * t;
    return makeHit(t, p, normalizedOrZero(p - c), d);
}

std::optional<ShapeHit> castRay(DVec3 o, DVec3 d, double maxT, const CapsuleShape& capsule) {
    DVec3 a(capsule.p0), b(capsule.p1);
    double r = std::fabs(static_cast<double>(capsule.radius));
    // A start inside or on the capsule ends here: at distance 2 from the core with radius 2, 4 <=
    // 4 gives no hit.
    if (lengthSq(o - pointOnSegment(a, b, closestParamOnSegment(o, a, b))) <= r * r) return std::nullopt;
    double t = rayCapsule(o, d, a, b, r);
    if (!(t <= maxT)) return std::nullopt;
    DVec3 p = o + d * t;
    // Measuring from the nearest core point gives the right normal on the cylindrical side and on
    // the round caps alike.
    DVec3 core = pointOnSegment(a, b, closestParamOnSegment(p, a, b));
    return makeHit(t, p, normalizedOrZero(p - core), d);
}

}  // namespace

std::optional<ShapeHit> rayCast(Vec3 origin, Vec3 direction, float maxDistance, const Shape& target) {
    DVec3 d;
    double maxT;
    // prepareCast comes last, and d and maxT may be read only once it has returned true.
    if (!origin.isFinite() || !isFinite(target) || !prepareCast(direction, maxDistance, d, maxT)) return std::nullopt;
    DVec3 o(origin);
    return std::visit([&](const auto& s) { return castRay(o, d, maxT, s); }, target);
}

}  // namespace qm
