#pragma once

#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace qm {

// Column-major 4x4 matrix, laid out the way GL uniforms expect (m[column * 4 + row]).
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t);
    static Mat4 rotation(Quat q);
    static Mat4 scale(Vec3 s);
    static Mat4 trs(Vec3 t, Quat q, Vec3 s);
    // Orthographic box: x in [-halfWidth, halfWidth], y in [-halfHeight, halfHeight], view
    // depth z in [nearZ, farZ] (z grows away from the viewer) mapped to [-1, 1].
    static Mat4 orthographic(float halfWidth, float halfHeight, float nearZ, float farZ);

    float at(int row, int col) const { return m[col * 4 + row]; }
    float& at(int row, int col) { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(Vec3 p) const;    // w = 1, divided by the resulting w
    Vec3 transformVector(Vec3 v) const;   // w = 0
    // General inverse; the identity for a singular matrix.
    Mat4 inverse() const;
};

}  // namespace qm
