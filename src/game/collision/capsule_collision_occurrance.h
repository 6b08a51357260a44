#pragma once

#include "engine/core/ref.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace qm {
class Transform;
}

// One collision of one move: where it happened and what it took off the movement.
struct CapsuleCollisionOccurrance {
    qm::Ref<qm::Transform> m_Transform;
    qm::Vec3 m_Point;
    qm::Vec3 m_Normal;
    // Remaining displacement of the step before and after sliding (world units).
    qm::Vec3 m_IncomingVelocity;
    qm::Vec3 m_OutgoingVelocity;
    qm::Vec3 m_VelocityLoss;
    // The collider's velocity before and after (units per second).
    qm::Vec2 m_IncomingVelocityPure;
    qm::Vec2 m_OutgoingVelocityPure;
    qm::Vec2 m_VelocityLossPure;
};
