/*
 * Builds, blends and takes apart rotations held as x, y, z, w quaternions. Products apply right to
 * left, as euler shows. Since q and -q are the same rotation, the blends and angle first settle
 * the sign to get the shorter arc. Rotating a vector assumes unit length, so results that may
 * drift are normalised, and input without a usable direction falls back to identity.
 */
#include "engine/math/quat.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace qm {

namespace {

// Quaternion from an orthonormal basis given as the images of the x, y and z axes.
Quat fromBasis(Vec3 r, Vec3 u, Vec3 f) {
    // The basis vectors are the matrix columns: m01 is row 0, column 1, the x part of u.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // In each branch s is four times the component taken from the root, and the others are divided
    // by it. The branch is chosen to keep s well away from zero: half a turn about x has trace -1
    // and w = 0, where this first formula would divide by zero.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (m21 - m12) / s;
        q.y = (m02 - m20) / s;
        q.z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q.w = (m21 - m12) / s;
        q.x = 0.25f * s;
        q.y = (m01 + m10) / s;
        q.z = (m02 + m20) / s;
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q.w = (m02 - m20) / s;
        q.x = (m01 + m10) / s;
        q.y = 0.25f * s;
        q.z = (m12 + m21) / s;
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q.w = (m10 - m01) / s;
        q.x = (m02 + m20) / s;
        q.y = (m12 + m21) / s;
        q.z = 0.25f * s;
    }
    return q.normalized();
}

float wrapDegrees(float deg) {
    float d = std::fmod(deg, 360.0f);
    // fmod keeps the sign, so -90 needs the added turn to become 270.
    if (d < 0.0f) d += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must read as 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

}  // namespace

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    if (n == Vec3::zero()) return identity();
    // A quaternion stores half the angle: 90 degrees about y gives about (0, 0.707, 0, 0.707).
    float half = degrees * mathf::kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
    // Turned about z first, then x, then y.
    return angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) * angleAxis(zDeg, Vec3::forward());
}

Quat Quat::fromTo(Vec3 from, Vec3 to) {
    Vec3 a = from.normalized();
    Vec3 b = to.normalized();
    if (a == Vec3::zero() || b == Vec3::zero()) return identity();
    float d = Vec3::dot(a, b);
    if (d >= 1.0f - 1e-7f) return identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis perpendicular to `from`.
        Vec3 axis = Vec3::cross(Vec3::right(), a);
        // When the direction lies along x the first cross product vanishes, so y is used instead.
        if (axis.sqrLength() < 1e-6f) axis = Vec3::cross(Vec3::up(), a);
        axis = axis.normalized();
        // w is the cosine of half the angle, and cos 90 is 0.
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    Vec3 c = Vec3::cross(a, b);
    // The cross product has length sin and w is 1 + cos, which normalise to the sine and cosine of
    // half the angle without trigonometry. Exactly opposite vectors would give all zeros, hence
    // the branch above.
    return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f == Vec3::zero()) return identity();
    Vec3 r = Vec3::cross(up, f);
    // With forward parallel to up, or up zero, nothing fixes the roll, so the shortest turn from
    // the forward axis is used.
    if (r.sqrLength() < 1e-12f) return fromTo(Vec3::forward(), f);
    r = r.normalized();
    // Rebuilt from the other two axes, so the basis is orthogonal even when the given up is tilted
    // towards forward.
    Vec3 u = Vec3::cross(f, r);
    return fromBasis(r, u, f);
}

Quat Quat::slerpUnclamped(Quat a, Quat b, float t) {
    float d = dot(a, b);
    // A negative dot means the long way round; negating b keeps its rotation but takes the short
    // arc.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) approaches zero, so a normalised straight blend
    // replaces the division.
    if (d > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) { return slerpUnclamped(a, b, mathf::clamp01(t)); }

Quat Quat::lerp(Quat a, Quat b, float t) {
    t = mathf::clamp01(t);
    if (dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

float Quat::angle(Quat a, Quat b) {
    float d = std::fabs(dot(a, b));
    // Angles under roughly 0.16 degrees read as 0, which lets rotateTowards land exactly on its
    // target.
    if (d > 1.0f - 1e-6f) return 0.0f;
    return std::acos(std::min(d, 1.0f)) * 2.0f * mathf::kRad2Deg;
}

Quat Quat::rotateTowards(Quat from, Quat to, float maxDegrees) {
    float total = angle(from, to);
    if (total == 0.0f) return to;
    // Rotations 90 degrees apart with a limit of 30 blend at one third. The cap of 1 prevents
    // overshoot, but a negative limit turns away.
    return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / total));
}

Quat Quat::inverse() const {
    float n = x * x + y * y + z * z + w * w;
    if (n == 0.0f) return identity();
    // Dividing by the squared length gives a true inverse for non-unit quaternions too.
    return {-x / n, -y / n, -z / n, w / n};
}

Quat Quat::normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n < 1e-12f) return identity();
    return {x / n, y / n, z / n, w / n};
}

Vec3 Quat::operator*(Vec3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vec3 q{x, y, z};
    Vec3 t = Vec3::cross(q, v) * 2.0f;
    return v + t * w + Vec3::cross(q, t);
}

Vec3 Quat::eulerAngles() const {
    // Matrix of R = Ry * Rx * Rz; see euler().
    float r12 = 2.0f * (y * z - w * x);
    // r12 is minus the sine of the x angle; the clamp keeps rounding from pushing asin outside its
    // domain.
    float sx = mathf::clamp(-r12, -1.0f, 1.0f);
    float ex, ey, ez;
    // Near 90 degrees up or down, the y and z turns share one axis and only their combination can
    // be recovered. z is set to 0 and y carries the whole turn.
    if (std::fabs(sx) > 0.99999f) {
        ex = std::asin(sx);
        ez = 0.0f;
        float r20 = 2.0f * (x * z - w * y);
        float r00 = 1.0f - 2.0f * (y * y + z * z);
        ey = std::atan2(-r20, r00);
    } else {
        ex = std::asin(sx);
        float r02 = 2.0f * (x * z + w * y);
        float r22 = 1.0f - 2.0f * (x * x + y * y);
        float r10 = 2.0f * (x * y + w * z);
        float r11 = 1.0f - 2.0f * (x * x + z * z);
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    }
    return {wrapDegrees(ex * mathf::kRad2Deg), wrapDegrees(ey * mathf::kRad2Deg), wrapDegrees(ez * mathf::kRad2Deg)};
}

void Quat::toAngleAxis(float& degrees, Vec3& axis) const {
    Quat q = normalized();
    // A non-negative w keeps the reported angle at 180 degrees or less.
    if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
    degrees = 2.0f * std::acos(mathf::clamp(q.w, -1.0f, 1.0f)) * mathf::kRad2Deg;
    // With almost no turn the axis is undefined, so x is returned instead of dividing by nearly
    // zero.
    axis = s < 1e-6f ? Vec3::right() : Vec3{q.x / s, q.y / s, q.z / s};
}

}  // namespace qm
