/*
 * Computes axis-aligned bounds for the shapes and checks them for NaN or infinite values. Each
 * bounds function finds its corners in double and passes them through outward, which narrows them
 * to float without cutting into the shape.
 */
#include "engine/physics/geometry/shape.h"

#include <cmath>
#include <limits>

#include "engine/physics/geometry/detail/box_frame.h"

namespace qm {

namespace {

using detail::DVec3;

// The cast may land above v, and then the next float down is taken: 0.1 casts to about
// 0.100000001, so the result is about 0.099999994. NaN fails the comparison and is returned as
// NaN.
float roundDown(double v) {
    float f = static_cast<float>(v);
    return static_cast<double>(f) > v ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
}

float roundUp(double v) {
    float f = static_cast<float>(v);
    return static_cast<double>(f) < v ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
}

Aabb outward(DVec3 lo, DVec3 hi) {
    return {{roundDown(lo.x), roundDown(lo.y), roundDown(lo.z)}, {roundUp(hi.x), roundUp(hi.y), roundUp(hi.z)}};
}

DVec3 splat(double v) { return {v, v, v}; }

DVec3 minOf(DVec3 a, DVec3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
DVec3 maxOf(DVec3 a, DVec3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }

bool finite(float v) { return std::isfinite(v); }

}  // namespace

Aabb boundsOf(const BoxShape& box) {
    detail::BoxFrame f(box);
    DVec3 e;
    for (int i = 0; i < 3; ++i) {
        // Each box axis adds its share along world axis i. With half extents of 1 and a 45 degree
        // turn about z, the x extent is 0.707 + 0.707, about 1.414.
        e[i] = std::fabs(f.axis[0][i]) * f.half.x + std::fabs(f.axis[1][i]) * f.half.y +
               std::fabs(f.axis[2][i]) * f.half.z;
    }
    return outward(f.center - e, f.center + e);
}

Aabb boundsOf(const SphereShape& sphere) {
    DVec3 c(sphere.center);
    double r = std::fabs(static_cast<double>(sphere.radius));
    return outward(c - splat(r), c + splat(r));
}

Aabb boundsOf(const CapsuleShape& capsule) {
    DVec3 a(capsule.p0), b(capsule.p1);
    double r = std::fabs(static_cast<double>(capsule.radius));
    // A capsule is a ball swept along its segment, so padding the box of both end points is
    // enough: ends at y 0 and 4 with radius 1 span -1 to 5.
    return outward(minOf(a, b) - splat(r), maxOf(a, b) + splat(r));
}

Aabb boundsOf(const Shape& shape) {
    return std::visit([](const auto& s) { return boundsOf(s); }, shape);
}

bool isFinite(const BoxShape& box) {
    const Quat& q = box.rotation;
    // Only finiteness is tested, so a zero or non-unit rotation passes.
    return box.center.isFinite() && box.halfExtents.isFinite() && finite(q.x) && finite(q.y) && finite(q.z) &&
           finite(q.w);
}

bool isFinite(const SphereShape& sphere) { return sphere.center.isFinite() && finite(sphere.radius); }

bool isFinite(const CapsuleShape& capsule) {
    return capsule.p0.isFinite() && capsule.p1.isFinite() && finite(capsule.radius);
}

bool isFinite(const Shape& shape) {
    // Inside the lambda `s` has its concrete type, so the exact overload is chosen and this one
    // does not call itself.
    return std::visit([](const auto& s) { return isFinite(s); }, shape);
}

}  // namespace qm
