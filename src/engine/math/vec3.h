/*
 * Supplies the 3D vector value type and its arithmetic on three floats, passed and returned by
 * value. Simple operations are inline and mostly constexpr, while those that need a tolerance, a
 * clamp or a guarded division are only declared here. Unclamped forms do the bare arithmetic;
 * clamped ones limit their input first. It builds on Vec2, with conversions both ways that drop or
 * supply z.
 */
#pragma once

#include <cmath>

#include "engine/math/vec2.h"

namespace qm {

// Single-precision 3D vector; z is depth (forward points into the screen).
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Explicit, so a 2D vector cannot slip into a 3D parameter unnoticed.
    constexpr explicit Vec3(Vec2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    static constexpr Vec3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vec3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vec3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vec3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vec3 back() { return {0.0f, 0.0f, -1.0f}; }

    constexpr Vec2 xy() const { return {x, y}; }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    // Exact comparison per component: results that differ only by rounding are unequal.
    constexpr bool operator==(const Vec3&) const = default;
    // There is no range check: 0 gives x, 1 gives y and every other index gives z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    // Saves the square root when lengths are only compared; the other side must then be squared
    // too.
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    // Vectors shorter than 1e-5 normalise to zero rather than blowing up.
    Vec3 normalized() const;
    void normalize() { *this = normalized(); }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    static constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Swapping the arguments negates the result. right() crossed with up() gives (0, 0, 1), which
    // is forward().
    static constexpr Vec3 cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vec3 lerp(Vec3 a, Vec3 b, float t);
    // A t outside 0 to 1 extrapolates along the line: from x = 2 to x = 4, t = 1.5 gives 5.
    static constexpr Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Unsigned angle in degrees; 0 when either vector is near zero.
    static float angle(Vec3 a, Vec3 b);
    // Signed angle in degrees from a to b about the given axis.
    static float signedAngle(Vec3 a, Vec3 b, Vec3 axis);
    static Vec3 project(Vec3 v, Vec3 onNormal);
    // Subtracts project() from v, leaving the part at right angles to planeNormal, which need not
    // be unit length.
    static Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal);
    static Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
    static Vec3 clampLength(Vec3 v, float maxLength);
    static constexpr Vec3 min(Vec3 a, Vec3 b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vec3 max(Vec3 a, Vec3 b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

}  // namespace qm
