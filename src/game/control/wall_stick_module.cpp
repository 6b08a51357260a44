/*
 * Holds the character still against a wall by giving the collider zero velocity on each fixed
 * step. The wall geometry and its tilting and snapping are left to m_Wall; the methods here fetch
 * the collider, check it for null and pass it on.
 */
#include "game/control/wall_stick_module.h"

#include "game/collision/c_side_cast_info.h"
#include "game/collision/controlled_capsule_collider.h"

using qm::Vec2;

void WallStickModule::ResetState() {
    GroundedControllerAbilityModule::ResetState();
    m_Wall.Reset();
}

bool WallStickModule::IsApplicable() {
    if (!HasCharacter()) return false;
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    if (collider.IsGrounded() || !collider.GetSideCastInfo().m_HasHitSide || !collider.IsPartiallyTouchingWall())
        return false;
    m_Wall.UpdateWallFrame(collider);
    // The test reads the frame refreshed just above. With a wall normal of (1, 0), a stick at
    // (-0.5, 0) gives -0.5 and goes on, while a neutral stick gives 0 and is refused.
    if (Vec2::dot(GetMoveVector(), To2D(m_Wall.m_WallNormal)) >= 0.0f) return false;
    return m_Wall.CanTilt(collider);
}

void WallStickModule::StartModuleImpl() {
    if (ControlledCapsuleCollider* collider = GetControlledCollider()) m_Wall.Start(*collider);
}

void WallStickModule::EndModuleImpl() {
    if (ControlledCapsuleCollider* collider = GetControlledCollider()) m_Wall.End(*collider);
}

bool WallStickModule::CanEnd() {
    ControlledCapsuleCollider* collider = GetControlledCollider();
    // Without a collider the module may end at once, since there is nothing to ask the attachment
    // about.
    return !collider || m_Wall.CanEnd(*collider);
}

void WallStickModule::FixedUpdateModule() {
    ControlledCapsuleCollider* collider = GetControlledCollider();
    if (!collider) return;
    m_Wall.UpdateWallFrame(*collider);
    m_Wall.Tilt(*collider);
    m_Wall.Snap(*collider);
    collider->UpdateWithVelocity(Vec2::zero());
}

void WallStickModule::PlaceMovingColPoint() {
    if (ControlledCapsuleCollider* collider = GetControlledCollider()) m_Wall.PlaceMovingColPoint(*collider);
}
