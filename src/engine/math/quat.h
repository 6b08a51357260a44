#pragma once

#include "engine/math/vec3.h"

namespace qm {

// Unit quaternion rotation. Components are public: gameplay rules read them directly.
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Rotation of `degrees` about `axis` (normalised here).
    static Quat angleAxis(float degrees, Vec3 axis);
    // Euler angles in degrees, applied about z first, then x, then y.
    static Quat euler(float xDeg, float yDeg, float zDeg);
    static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
    // Shortest-arc rotation taking direction `from` to direction `to`.
    static Quat fromTo(Vec3 from, Vec3 to);
    // Rotation whose +z looks along `forward` and whose +y is as close to `up` as possible.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    static Quat slerp(Quat a, Quat b, float t);
    static Quat slerpUnclamped(Quat a, Quat b, float t);
    static Quat lerp(Quat a, Quat b, float t);
    static constexpr float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float angle(Quat a, Quat b);
    static Quat rotateTowards(Quat from, Quat to, float maxDegrees);

    Quat inverse() const;
    Quat normalized() const;
    // Euler angles in degrees (each in [0, 360)), inverse of euler().
    Vec3 eulerAngles() const;
    void toAngleAxis(float& degrees, Vec3& axis) const;

    constexpr Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(Vec3 v) const;
    constexpr bool operator==(const Quat&) const = default;
};

}  // namespace qm
