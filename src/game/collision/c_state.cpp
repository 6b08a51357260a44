/*
 * Turns a surface normal into a direction along that surface: normal (0, 1) gives (1, 0), flipped
 * to (-1, 0) when the initial direction points left.
 */
#include "game/collision/c_state.h"

using qm::Vec2;
using qm::Vec3;

Vec2 CState::GetDirectionAlongNormal(Vec2 a_InitialDirection, Vec2 a_Normal) {
    Vec2 tangent(a_Normal.y, -a_Normal.x);
    if (Vec2::dot(tangent, a_InitialDirection) < 0.0f) tangent = -tangent;
    return tangent.normalized();
}

Vec3 CState::GetDirectionAlongNormal(Vec3 a_InitialDirection, Vec3 a_Normal) {
    Vec3 tangent(a_Normal.y, -a_Normal.x, 0.0f);
    if (Vec3::dot(tangent, a_InitialDirection) < 0.0f) tangent = -tangent;
    return tangent.normalized();
}
