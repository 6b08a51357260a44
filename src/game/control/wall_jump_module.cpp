/*
 * Turns a cached jump into a launch off the touched wall. IsApplicable checks the contact and the
 * timing and stores the wall's normal; FixedUpdateModule relies on that normal to build the launch
 * velocity from two parts, the redirected old speed and a push between the base direction and the
 * normal. It hands the sum to the controller's Jump and moves the capsule in the same step.
 */
#include "game/control/wall_jump_module.h"

#include <algorithm>

#include "engine/data/field_visitor.h"
#include "game/collision/c_side_cast_info.h"
#include "game/collision/c_state.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/control/grounded_character_controller.h"

using qm::Vec2;

void WallJumpModule::visitFields(qm::FieldVisitor& v) {
    GroundedControllerAbilityModule::visitFields(v);
    v.field("m_JumpVelocity", m_JumpVelocity, "Jump speed");
    v.field("m_JumpAlignedToWallFactor", m_JumpAlignedToWallFactor, "0 = along the base direction, 1 = along the wall normal");
    v.field("m_UseWallUpDirection", m_UseWallUpDirection, "The base direction is the wall's up instead of world up");
    v.field("m_ResetVerticalSpeedIfFalling", m_ResetVerticalSpeedIfFalling, "A downward inherited vertical speed becomes 0");
    v.field("m_VerticalVelocityInheritanceFactor", m_VerticalVelocityInheritanceFactor, "Factor on the inherited vertical speed");
    v.field("m_HorizontalVelocityInheritanceFactor", m_HorizontalVelocityInheritanceFactor, "Factor on the inherited horizontal speed");
}

void WallJumpModule::ResetState() {
    GroundedControllerAbilityModule::ResetState();
    m_SideNormal = Vec2::zero();
}

bool WallJumpModule::IsApplicable() {
    if (!HasCharacter()) return false;
    const GroundedCharacterController& controller = *GetCharacterController();
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    if (collider.IsGrounded() || !collider.GetSideCastInfo().m_HasHitSide || !collider.IsPartiallyTouchingWall())
        return false;
    if (!controller.GetJumpIsCached()) return false;
    // Walls share the tolerance time that the controller uses for the ground.
    if (Now() - controller.GetLastTouchingSurfaceTime() > controller.GetGroundedToleranceTime()) return false;
    if (controller.DidJustJump()) return false;
    // Stored only once every test has passed; a refused query leaves the previous normal in place.
    m_SideNormal = collider.GetSideCastInfo().GetSideNormal();
    return true;
}

// One step only: the next selection sees the jump that just started and ends the module.
void WallJumpModule::FixedUpdateModule() {
    if (!HasCharacter()) return;
    GroundedCharacterController& controller = *GetCharacterController();
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    const Vec2 v = collider.GetVelocity();
    // The whole speed is turned along the wall, not just the part that already ran along it: if
    // the direction along the wall is (0, 1), velocity (3, 4) inherits (0, 5), not (0, 4).
    Vec2 inherited = CState::GetDirectionAlongNormal(v, m_SideNormal) * v.length();
    // Only the vertical part is cleared; on a slanted wall the horizontal part of a fall is still
    // inherited.
    if (m_ResetVerticalSpeedIfFalling) inherited.y = std::max(0.0f, inherited.y);
    inherited.x *= m_HorizontalVelocityInheritanceFactor;
    inherited.y *= m_VerticalVelocityInheritanceFactor;
    const Vec2 base = m_UseWallUpDirection ? CState::GetDirectionAlongNormal(Vec2::up(), m_SideNormal) : Vec2::up();
    // Normalizing keeps the push at m_JumpVelocity for a blend that lerp has shortened: base (0,
    // 1), normal (1, 0) and factor 0.5 give (0.5, 0.5), then about (0.71, 0.71), so a jump speed
    // of 10 pushes by about (7.1, 7.1).
    const Vec2 direction = Vec2::lerp(base, m_SideNormal, m_JumpAlignedToWallFactor).normalized();
    controller.Jump(inherited + direction * m_JumpVelocity, true, true, true);
    collider.UpdateWithVelocity(collider.GetVelocity());
}
