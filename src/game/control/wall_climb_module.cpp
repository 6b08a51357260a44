/*
 * Holds the capsule against a wall and drives it along the wall's up direction by the stick.
 * IsApplicable reads the wall frame that StartModuleImpl then tilts by, and each step reads it
 * again so that the capsule follows a wall whose slope changes. CanEnd asks for room to stand
 * upright, which EndModuleImpl uses.
 */
#include "game/control/wall_climb_module.h"

#include <cmath>

#include "engine/data/field_visitor.h"
#include "game/collision/c_side_cast_info.h"
#include "game/collision/controlled_capsule_collider.h"

using qm::Vec2;

void WallClimbModule::visitFields(qm::FieldVisitor& v) {
    GroundedControllerAbilityModule::visitFields(v);
    v.field("m_Speed", m_Speed, "Climbing speed at full stick");
}

void WallClimbModule::ResetState() {
    GroundedControllerAbilityModule::ResetState();
    m_Wall.Reset();
}

bool WallClimbModule::IsApplicable() {
    if (!HasCharacter()) return false;
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    if (collider.IsGrounded() || !collider.GetSideCastInfo().m_HasHitSide || !collider.IsPartiallyTouchingWall())
        return false;
    // The frame has to be fresh before CanTilt, which tests against its up direction.
    m_Wall.UpdateWallFrame(collider);
    return m_Wall.CanTilt(collider);
}

void WallClimbModule::StartModuleImpl() {
    if (ControlledCapsuleCollider* collider = GetControlledCollider()) m_Wall.Start(*collider);
}

void WallClimbModule::EndModuleImpl() {
    if (ControlledCapsuleCollider* collider = GetControlledCollider()) m_Wall.End(*collider);
}

bool WallClimbModule::CanEnd() {
    ControlledCapsuleCollider* collider = GetControlledCollider();
    return !collider || m_Wall.CanEnd(*collider);
}

void WallClimbModule::FixedUpdateModule() {
    ControlledCapsuleCollider* collider = GetControlledCollider();
    if (!collider) return;
    m_Wall.UpdateWallFrame(*collider);
    m_Wall.Tilt(*collider);
    m_Wall.Snap(*collider);
    const bool vertical = IsMoving(DirectionInput::Direction::Up) || IsMoving(DirectionInput::Direction::Down);
    // The velocity is set anew each step, not added to, so neither gravity nor earlier speed
    // builds up. With m_Speed 4, a stick at 0.5 climbs at 2, at -0.5 it descends at 2, and a
    // purely sideways push gives zero.
    const Vec2 velocity = vertical ? To2D(m_Wall.m_UpDirection) * (GetMoveVector().y * m_Speed) : Vec2::zero();
    collider->UpdateWithVelocity(velocity);
}

void WallClimbModule::PlaceMovingColPoint() {
    if (ControlledCapsuleCollider* collider = GetControlledCollider()) m_Wall.PlaceMovingColPoint(*collider);
}

std::string WallClimbModule::GetSpriteState() {
    return std::fabs(GetMoveVector().y) >= 0.05f ? "WallRun" : "LedgeHang";
}
