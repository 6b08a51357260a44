#pragma once

#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "game/collision/cast_hit.h"

namespace qm {
class Transform;
}

// What controllers ask about a contact beside the character. The accessors do not look at
// m_HasHitSide: callers test it (or the collider's wall tests) first.
class CSideCastInfo {
public:
    virtual ~CSideCastInfo() = default;

    bool m_HasHitSide = false;
    // How many of the three wall rays hit (0 to 3); 0 when the contact is no wall.
    int m_WallCastCount = 0;
    // The chosen side contact; kept when a refresh finds nothing beside the character.
    CastHit m_MostValidHit;
    // Free distance from the capsule's surface to the contact.
    float m_Distance = 0.0f;

    virtual qm::Vec2 GetSideNormal() const = 0;
    virtual qm::Vec3 GetSidePoint() const = 0;
    virtual float GetDistance() const = 0;
    virtual qm::Transform* GetWallTransform() const = 0;
};
