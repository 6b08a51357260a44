#pragma once

#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

// Base of a collider's contact context, with the surface helpers shared by everyone who
// reads contacts.
class CState {
public:
    virtual ~CState() = default;

    // The unit tangent of a surface in the game plane, on the side a_InitialDirection
    // points to. A perpendicular initial direction keeps the unflipped tangent (y, -x).
    static qm::Vec2 GetDirectionAlongNormal(qm::Vec2 a_InitialDirection, qm::Vec2 a_Normal);
    // The same in 3D with z = 0, whatever the normal's z.
    static qm::Vec3 GetDirectionAlongNormal(qm::Vec3 a_InitialDirection, qm::Vec3 a_Normal);
};
