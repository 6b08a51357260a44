/*
 * Turns a cached jump press in the air into another jump, as long as the counter m_DoubleJumpsLeft
 * is above zero. StartModuleImpl spends one jump, FixedUpdateModule performs it, and
 * InactiveUpdateModule refills the counter on contact.
 */
#include "game/control/double_jump_module.h"

#include <algorithm>

#include "engine/data/field_visitor.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/control/grounded_character_controller.h"

using qm::Vec2;

void DoubleJumpModule::visitFields(qm::FieldVisitor& v) {
    GroundedControllerAbilityModule::visitFields(v);
    v.field("m_UseNormalJumpVelocity", m_UseNormalJumpVelocity, "Use the controller's jump velocity");
    v.field("m_JumpVelocity", m_JumpVelocity, "Jump velocity of an air jump otherwise");
    v.field("m_AmountOfDoubleJumpsAllowed", m_AmountOfDoubleJumpsAllowed, "Air jumps per airborne period");
    v.field("m_ResetDoubleJumpsAfterTouchingWall", m_ResetDoubleJumpsAfterTouchingWall, "A wall refills the air jumps");
    v.field("m_ResetDoubleJumpsAfterTouchingEdge", m_ResetDoubleJumpsAfterTouchingEdge, "A ledge refills the air jumps");
}

void DoubleJumpModule::ResetState() {
    GroundedControllerAbilityModule::ResetState();
    m_DoubleJumpsLeft = m_AmountOfDoubleJumpsAllowed;
}

bool DoubleJumpModule::IsApplicable() {
    if (!HasCharacter()) return false;
    const GroundedCharacterController& controller = *GetCharacterController();
    // DidJustJump keeps an air jump from following directly on the jump that left the ground.
    if (m_DoubleJumpsLeft <= 0 || GetControlledCollider()->IsGrounded() || controller.DidJustJump()) return false;
    // Within the grace time the default jump handles the press.
    if (controller.GetGroundedToleranceTime() >= Now() - controller.GetLastGroundedTime()) return false;
    // With a tolerance of 0.1, a press 0.05 seconds after leaving the ground has already been
    // turned down above; one at 0.15 seconds gets here.
    return controller.GetJumpIsCached();
}

// The jump is paid for once per activation, not per step.
void DoubleJumpModule::StartModuleImpl() { m_DoubleJumpsLeft -= 1; }

void DoubleJumpModule::FixedUpdateModule() {
    if (!HasCharacter()) return;
    GroundedCharacterController& controller = *GetCharacterController();
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    const float jump = m_UseNormalJumpVelocity ? controller.GetJumpVelocity() : m_JumpVelocity;
    const Vec2 v = collider.GetVelocity();
    // Falling speed is discarded but rising speed is kept: with a jump of 10, a fall at -8 becomes
    // 10 and a rise at 3 becomes 13. Horizontal speed passes through unchanged.
    controller.Jump(Vec2(v.x, std::max(0.0f, v.y) + jump), true, true, true);
    // The velocity is read back from the collider, so the move uses what Jump left there.
    collider.UpdateWithVelocity(collider.GetVelocity());
}

void DoubleJumpModule::InactiveUpdateModule() {
    ControlledCapsuleCollider* collider = GetControlledCollider();
    if (!collider) return;
    // A refill assigns the full count instead of adding to it, so repeated contact cannot stack up
    // more jumps than allowed.
    if (collider->IsGrounded() || (collider->IsPartiallyTouchingWall() && m_ResetDoubleJumpsAfterTouchingWall) ||
        (collider->IsTouchingEdge() && m_ResetDoubleJumpsAfterTouchingEdge))
        m_DoubleJumpsLeft = m_AmountOfDoubleJumpsAllowed;
}
