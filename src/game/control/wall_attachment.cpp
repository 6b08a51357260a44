/*
 * Derives a wall frame (normal, direction up the wall, pivot) from the capsule's side contact and
 * turns or shifts the capsule by it. UpdateWallFrame has to run on a current side contact before
 * Tilt, CanTilt or Snap, because Reset leaves both vectors at zero. The frame stays as it is until
 * the next update, even if the contact changes meanwhile.
 */
#include "game/control/wall_attachment.h"

#include "game/collision/c_side_cast_info.h"
#include "game/collision/c_state.h"
#include "game/collision/capsule_transform.h"
#include "game/collision/controlled_capsule_collider.h"

using qm::Vec3;

void WallAttachment::Reset() {
    m_WallNormal = Vec3::zero();
    m_UpDirection = Vec3::zero();
    m_RotateMethod = RotateMethod::FromBottom;
}

void WallAttachment::UpdateWallFrame(ControlledCapsuleCollider& a_Collider) {
    const qm::Vec2 normal = a_Collider.GetSideCastInfo().GetSideNormal();
    m_WallNormal = Vec3(normal.x, normal.y, 0.0f);
    // A normal that points downwards, such as (-0.8, -0.6), means an overhang.
    m_RotateMethod = m_WallNormal.y < 0.0f ? RotateMethod::FromTop : RotateMethod::FromBottom;
    m_UpDirection = CState::GetDirectionAlongNormal(Vec3::up(), m_WallNormal);
}

void WallAttachment::Tilt(ControlledCapsuleCollider& a_Collider) const {
    a_Collider.RotateToAlignWithNormal(m_UpDirection, m_RotateMethod);
}

bool WallAttachment::CanTilt(ControlledCapsuleCollider& a_Collider) const {
    return a_Collider.CanAlignWithNormal(m_UpDirection, RotateMethod::FromBottom);
}

// The normal points away from the wall, hence the minus: a wall on the right with normal (-1, 0)
// at distance 0.1 moves the capsule 0.1 to the right.
void WallAttachment::Snap(ControlledCapsuleCollider& a_Collider) const {
    a_Collider.GetCapsuleTransform().Move(-m_WallNormal * a_Collider.GetSideCastInfo().GetDistance());
}

void WallAttachment::Start(ControlledCapsuleCollider& a_Collider) const {
    Tilt(a_Collider);
    a_Collider.UpdateContextInfo();
}

void WallAttachment::End(ControlledCapsuleCollider& a_Collider) const {
    a_Collider.RotateToAlignWithNormal(Vec3::up(), m_RotateMethod);
    a_Collider.UpdateContextInfo();
}

// Tests the same turn, about the same pivot, that End performs, provided the frame is not updated
// in between.
bool WallAttachment::CanEnd(ControlledCapsuleCollider& a_Collider) const {
    return a_Collider.CanAlignWithNormal(Vec3::up(), m_RotateMethod);
}

void WallAttachment::PlaceMovingColPoint(ControlledCapsuleCollider& a_Collider) const {
    CSideCastInfo& side = a_Collider.GetSideCastInfo();
    qm::Transform* wall = side.GetWallTransform();
    if (!wall) return;
    const qm::Vec2 normal = side.GetSideNormal();
    a_Collider.AddColPoint(wall, side.GetSidePoint(), Vec3(normal.x, normal.y, 0.0f));
}
