#pragma once

#include <cmath>

#include "engine/math/vec3.h"

namespace qm::detail {

// Double-precision vector used inside the exact geometry so that float inputs are
// combined without the cancellation a float pipeline would suffer near contact.
struct DVec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr DVec3() = default;
    constexpr DVec3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    constexpr explicit DVec3(Vec3 v) : x(v.x), y(v.y), z(v.z) {}

    constexpr DVec3 operator+(DVec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr DVec3 operator-(DVec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr DVec3 operator-() const { return {-x, -y, -z}; }
    constexpr DVec3 operator*(double s) const { return {x * s, y * s, z * s}; }
    constexpr DVec3 operator/(double s) const { return {x / s, y / s, z / s}; }
    constexpr double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    // Rounds to float; adding +0 turns negative zeros into positive ones so that
    // axis-aligned results compare bit for bit with the plain constants.
    Vec3 toFloat() const {
        return {static_cast<float>(x) + 0.0f, static_cast<float>(y) + 0.0f, static_cast<float>(z) + 0.0f};
    }
};

constexpr double dot(DVec3 a, DVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr DVec3 cross(DVec3 a, DVec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr double lengthSq(DVec3 a) { return dot(a, a); }
inline double length(DVec3 a) { return std::sqrt(dot(a, a)); }
// Zero stays zero instead of becoming NaN.
inline DVec3 normalizedOrZero(DVec3 a) {
    double len = length(a);
    return len > 0.0 ? a / len : DVec3{};
}
constexpr double clampd(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline bool isFinite(DVec3 a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

}  // namespace qm::detail
