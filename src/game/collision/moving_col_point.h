#pragma once

#include "engine/core/ref.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"

namespace qm {
class Transform;
}

// One registered contact, pinned to the touched object so that it follows the object's
// motion until the solver's step. The pin is the contact's place and rotation in the
// object's local frame; a destroyed object reads as none and its point is dropped.
struct MovingColPoint {
    qm::Ref<qm::Transform> m_Transform;  // the touched object the marker is pinned to
    qm::Vec3 m_PrevPoint;                // the marker's world position at registration
    qm::Quat m_PrevRot;                  // its world rotation then (unrotated)
    qm::Vec3 m_Normal;
    qm::Vec3 m_PointRelativeToThis;      // contact point minus the capsule's center
    qm::Vec3 m_LocalPoint;               // the marker in the object's local frame
    qm::Quat m_LocalRot;

    // The marker as it is now, in world space.
    qm::Vec3 CurrentPoint() const;
    qm::Quat CurrentRotation() const;
};
