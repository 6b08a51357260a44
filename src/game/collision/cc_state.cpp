/*
 * Keeps a capsule collider's ground, side and ledge contact records together and passes cast
 * results on to them. Init must run first, as it gives all three the same collider. After that the
 * ground and side records are fed hits the caller has already cast, while the ledge update
 * receives none. The static cast functions forward to the physics world and touch no record.
 */
#include "game/collision/cc_state.h"

#include "engine/physics/physics_world.h"

void CCState::Init(ControlledCapsuleCollider& a_CapsuleCollider) {
    m_GroundedInfo.Init(a_CapsuleCollider);
    m_SideCastInfo.Init(a_CapsuleCollider);
    m_EdgeCastInfo.Init(a_CapsuleCollider);
}

void CCState::UpdateGroundedInfo(const std::vector<qm::RaycastHit>& a_RaycastHits) {
    m_GroundedInfo.UpdateWithCollisions(a_RaycastHits);
}

// Both lists have the same type, so swapped arguments would still compile and mirror the sides:
// left goes first.
void CCState::UpdateSideCastInfo(const std::vector<qm::RaycastHit>& leftHitResults,
                                 const std::vector<qm::RaycastHit>& rightHitResults) {
    m_SideCastInfo.UpdateWithCollisions(leftHitResults, rightHitResults);
}

void CCState::UpdateEdgeCastInfo() { m_EdgeCastInfo.UpdateWithCollisions(); }

std::vector<qm::RaycastHit> CCState::CorrectCapsuleCastAll(qm::PhysicsWorld& a_Physics, qm::Vec3 a_Bot, qm::Vec3 a_Top,
                                                           float a_Rad, qm::Vec3 a_Direction, float a_Distance,
                                                           qm::LayerMask a_LayerMask) {
    return a_Physics.capsuleCastAll(a_Bot, a_Top, a_Rad, a_Direction, a_Distance, a_LayerMask);
}

void CCState::CorrectCapsuleCastAll(qm::PhysicsWorld& a_Physics, qm::Vec3 a_Bot, qm::Vec3 a_Top, float a_Rad,
                                    qm::Vec3 a_Direction, float a_Distance, qm::LayerMask a_LayerMask,
                                    std::vector<qm::RaycastHit>& o_Hits) {
    a_Physics.capsuleCastAll(a_Bot, a_Top, a_Rad, a_Direction, a_Distance, a_LayerMask, o_Hits);
}

bool CCState::CorrectCapsuleCast(qm::PhysicsWorld& a_Physics, qm::Vec3 a_Bot, qm::Vec3 a_Top, float a_Rad,
                                 qm::Vec3 a_Direction, float a_Distance, qm::LayerMask a_LayerMask) {
    return a_Physics.capsuleCast(a_Bot, a_Top, a_Rad, a_Direction, a_Distance, a_LayerMask);
}
