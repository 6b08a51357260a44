#pragma once

#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace qm {
class Transform;
}

// What controllers ask about the ground under the character.
class CGroundedInfo {
public:
    virtual ~CGroundedInfo() = default;

    // The result of the last update.
    bool m_IsGrounded = false;

    virtual qm::Vec3 GetPoint() const = 0;
    virtual qm::Vec2 GetNormal() const = 0;
    virtual qm::Vec2 GetWalkDirection(qm::Vec2 a_Speed) const = 0;
    virtual qm::Transform* GetGroundTransform() const = 0;
    virtual bool IsDangling() const = 0;
};
