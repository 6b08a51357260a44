/*
 * Filters the downward probe's hits into ground contacts and answers queries from the nearest one.
 * Each update rebuilds the valid list and the flag, but the chosen hit outlasts an update without
 * ground, so the point, normal and walk direction check the flag first. The dangling test casts
 * its own ray instead.
 */
#include "game/collision/cc_grounded_info.h"

#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"
#include "game/collision/controlled_capsule_collider.h"

using qm::Vec2;
using qm::Vec3;

void CCGroundedInfo::Init(ControlledCapsuleCollider& a_CapsuleCollider) { m_CapsuleCollider = &a_CapsuleCollider; }

void CCGroundedInfo::UpdateWithCollisions(const std::vector<qm::RaycastHit>& a_Collisions) {
    m_ValidHits.clear();
    m_IsGrounded = false;
    ControlledCapsuleCollider* collider = m_CapsuleCollider.get();
    if (!collider) return;
    const float downCenterY = collider->m_CapsuleTransform.GetDownCenter(false).y;
    // Points into a_Collisions and not into m_ValidHits, whose elements can move as it grows.
    const qm::RaycastHit* best = nullptr;
    for (const qm::RaycastHit& hit : a_Collisions) {
        if (!IsValidGround(hit, downCenterY)) continue;
        m_ValidHits.emplace_back(hit);
        if (!best || hit.distance < best->distance) best = &hit;
    }
    if (!best) return;
    m_MostValidHit = CastHit(*best);
    m_IsGrounded = true;
}

bool CCGroundedInfo::IsValidGround(const qm::RaycastHit& a_Hit, float a_DownCenterY) const {
    // A contact level with the lower center or above it touches the capsule's side, not its
    // underside.
    if (!(a_Hit.point.y < a_DownCenterY)) return false;
    const float angle = Vec3::angle(Vec3::up(), a_Hit.normal);
    if (!(angle < m_CapsuleCollider->GetMaxGroundedAngle())) return false;
    // Slopes ground the character only as faces of objects turned in the game plane; the
    // rounded contact with an axis-aligned block's corner does not.
    if (angle == 0.0f) return true;
    // A hit without a transform can therefore ground the character only when its normal points
    // straight up.
    return a_Hit.transform && a_Hit.transform->rotation().z != 0.0f;
}

Vec3 CCGroundedInfo::GetPoint() const { return m_IsGrounded ? m_MostValidHit.point : Vec3::zero(); }

Vec2 CCGroundedInfo::GetNormal() const { return m_IsGrounded ? m_MostValidHit.normal.xy() : Vec2::up(); }

Vec2 CCGroundedInfo::GetWalkDirection(Vec2 a_Speed) const {
    if (a_Speed.x == 0.0f || !m_IsGrounded) return Vec2::zero();
    return CState::GetDirectionAlongNormal(a_Speed, GetNormal());
}

qm::Transform* CCGroundedInfo::GetGroundTransform() const { return m_MostValidHit.transform.get(); }

bool CCGroundedInfo::IsDangling() const {
    ControlledCapsuleCollider* collider = m_CapsuleCollider.get();
    if (!collider) return false;
    collider->CheckForUpdatedPosition();
    qm::RaycastHit hit;
    const Vec3 origin = collider->m_CapsuleTransform.GetDownCenter(false);
    // One ray from the middle: with radius 0.5 and margin 0.1 it reaches 0.6 down. A character
    // held only by the rim of its capsule can thus be grounded and dangling at once.
    return !collider->QueryPhysics().raycast(origin, Vec3::down(), hit,
                                             collider->GetRadius() + collider->GetGroundedMargin(),
                                             collider->GetLayerMask());
}
