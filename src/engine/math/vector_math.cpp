/*
 * Implements the Vec2 and Vec3 operations that need a tolerance, a clamp or a square root, plus
 * the clamped colour blend. The 2D and 3D versions follow the same steps, so a change to one
 * usually belongs in the other. Each division by a length or squared length comes after a test
 * that keeps zero-length input away from it.
 */
#include <algorithm>
#include <cmath>

#include "engine/math/color.h"
#include "engine/math/mathf.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace qm {

namespace {
constexpr float kNormalizeEpsilon = 1e-5f;
// Compared with a product of two lengths in angle() and with a squared length in project().
constexpr float kAngleEpsilonSqr = 1e-15f;
}  // namespace

Vec2 Vec2::normalized() const {
    float len = length();
    if (len < kNormalizeEpsilon) return zero();
    return {x / len, y / len};
}

Vec2 Vec2::lerp(Vec2 a, Vec2 b, float t) { return lerpUnclamped(a, b, mathf::clamp01(t)); }

float Vec2::angle(Vec2 a, Vec2 b) {
    float denom = std::sqrt(a.sqrLength() * b.sqrLength());
    if (denom < kAngleEpsilonSqr) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
    float c = mathf::clamp(dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * mathf::kRad2Deg;
}

float Vec2::signedAngle(Vec2 a, Vec2 b) {
    float unsignedAngle = angle(a, b);
    return cross(a, b) < 0.0f ? -unsignedAngle : unsignedAngle;
}

Vec2 Vec2::moveTowards(Vec2 current, Vec2 target, float maxDelta) {
    Vec2 d = target - current;
    float len = d.length();
    // Returning the target itself prevents overshoot. The zero test matters for a negative
    // maxDelta, which would otherwise let a zero length reach the division.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

Vec2 Vec2::clampLength(Vec2 v, float maxLength) {
    float sq = v.sqrLength();
    if (sq <= maxLength * maxLength) return v;
    return v / std::sqrt(sq) * maxLength;
}

Vec3 Vec3::normalized() const {
    float len = length();
    if (len < kNormalizeEpsilon) return zero();
    return {x / len, y / len, z / len};
}

Vec3 Vec3::lerp(Vec3 a, Vec3 b, float t) { return lerpUnclamped(a, b, mathf::clamp01(t)); }

float Vec3::angle(Vec3 a, Vec3 b) {
    float denom = std::sqrt(a.sqrLength() * b.sqrLength());
    if (denom < kAngleEpsilonSqr) return 0.0f;
    float c = mathf::clamp(dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * mathf::kRad2Deg;
}

float Vec3::signedAngle(Vec3 a, Vec3 b, Vec3 axis) {
    float unsignedAngle = angle(a, b);
    // The axis only picks the sign; the size stays the full angle between a and b.
    return dot(axis, cross(a, b)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

Vec3 Vec3::project(Vec3 v, Vec3 onNormal) {
    float sq = onNormal.sqrLength();
    if (sq < kAngleEpsilonSqr) return zero();
    // Dividing by the squared length cancels the scale of onNormal: (3, 4, 0) onto (2, 0, 0) gives
    // 6 / 4 * 2 = 3 along x.
    return onNormal * (dot(v, onNormal) / sq);
}

Vec3 Vec3::projectOnPlane(Vec3 v, Vec3 planeNormal) { return v - project(v, planeNormal); }

Vec3 Vec3::moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 d = target - current;
    float len = d.length();
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

Vec3 Vec3::clampLength(Vec3 v, float maxLength) {
    float sq = v.sqrLength();
    if (sq <= maxLength * maxLength) return v;
    return v / std::sqrt(sq) * maxLength;
}

Color Color::lerp(Color a, Color b, float t) { return lerpUnclamped(a, b, mathf::clamp01(t)); }

}  // namespace qm
