/*
 * Sweeps a sphere by treating it as a ray from its centre against a target grown by its radius.
 * sphereCast fills a SphereCaster, and the target's type selects a cast overload. Each overload
 * first reports a start in contact through startHit, and only sweeps when the two are apart.
 */
#include "engine/physics/geometry/sphere_cast.h"

#include "engine/physics/geometry/detail/box_frame.h"
#include "engine/physics/geometry/detail/cast_input.h"
#include "engine/physics/geometry/detail/cast_results.h"
#include "engine/physics/geometry/detail/ray_primitives.h"
#include "engine/physics/geometry/detail/segment_queries.h"

namespace qm {

namespace {

using namespace detail;

struct SphereCaster {
    DVec3 center;
    double radius;
    DVec3 dir;
    double maxT;
};

std::optional<ShapeHit> cast(const SphereCaster& k, const BoxShape& box) {
    BoxFrame f(box);
    DVec3 o = f.toLocalPoint(k.center), d = f.toLocalDir(k.dir);
    DVec3 nearest = clampToBox(o, f.half);
    if (lengthSq(o - nearest) <= k.radius * k.radius) return startHit(f.toWorldPoint(nearest), k.dir);
    LocalBoxHit h;
    // A sphere of radius 0 is a plain ray, so the box needs no rounding.
    bool hit = k.radius > 0.0 ? rayRoundedBox(o, d, f.half, k.radius, k.maxT, h) : rayBox(o, d, f.half, k.maxT, h);
    if (!hit) return std::nullopt;
    // A face takes its normal from the box's own axis, while edges and corners need the computed
    // local normal turned into world space.
    DVec3 n = h.feature == BoxFeature::Face ? f.faceNormal(h.faceAxis, h.faceSign) : f.worldNormal(h.normal);
    return contactHit(h.t, f.toWorldPoint(h.boxPoint), n, k.dir);
}

std::optional<ShapeHit> cast(const SphereCaster& k, const SphereShape& sphere) {
    DVec3 c(sphere.center);
    double r = std::fabs(static_cast<double>(sphere.radius));
    // With radii 1 and 2 the reach is 3, so a centre 10 away heading straight in stops at t = 7.
    // The contact point then uses r alone, 2 from the target's centre, to lie on the target's
    // surface.
    double reach = r + k.radius;
    if (lengthSq(k.center - c) <= reach * reach) return startHit(nearestOnBall(c, r, k.center), k.dir);
    double t = raySphere(k.center, k.dir, c, reach);
    if (!(t <= k.maxT)) return std::nullopt;
    DVec3 n = normalizedOrZero(k.center + k.dir * t - c);
    return contactHit(t, c + n * r, n, k.dir);
}

std::optional<ShapeHit> cast(const SphereCaster& k, const CapsuleShape& capsule) {
    DVec3 a(capsule.p0), b(capsule.p1);
    double r = std::fabs(static_cast<double>(capsule.radius));
    double reach = r + k.radius;
    DVec3 core = pointOnSegment(a, b, closestParamOnSegment(k.center, a, b));
    if (lengthSq(k.center - core) <= reach * reach) return startHit(nearestOnBall(core, r, k.center), k.dir);
    double t = rayCapsule(k.center, k.dir, a, b, reach);
    if (!(t <= k.maxT)) return std::nullopt;
    DVec3 p = k.center + k.dir * t;
    // Looked up again because the core point nearest the sphere at impact can differ from the one
    // nearest at the start.
    core = pointOnSegment(a, b, closestParamOnSegment(p, a, b));
    DVec3 n = normalizedOrZero(p - core);
    return contactHit(t, core + n * r, n, k.dir);
}

}  // namespace

std::optional<ShapeHit> sphereCast(const SphereShape& sphere, Vec3 direction, float maxDistance, const Shape& target) {
    // The direction and range are placeholders until prepareCast fills them, so nothing may be
    // cast before that check passes.
    SphereCaster k{DVec3(sphere.center), std::fabs(static_cast<double>(sphere.radius)), {}, 0.0};
    if (!isFinite(sphere) || !isFinite(target) || !prepareCast(direction, maxDistance, k.dir, k.maxT)) {
        return std::nullopt;
    }
    return std::visit([&](const auto& s) { return cast(k, s); }, target);
}

}  // namespace qm
