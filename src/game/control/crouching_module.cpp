/*
 * Runs the crouch: a shortened capsule that walks with its own acceleration, speed and friction.
 * IsApplicable decides from the button, the time the stick has pointed down and the headroom;
 * starting shortens the capsule and ending asks for the default length back. CanEnd guards the way
 * out, both for the module's end and for a jump made while crouched.
 */
#include "game/control/crouching_module.h"

#include <cmath>

#include "engine/data/field_visitor.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/control/grounded_character_controller.h"

void CrouchingModule::visitFields(qm::FieldVisitor& v) {
    GroundedControllerAbilityModule::visitFields(v);
    v.field("m_CrouchHeight", m_CrouchHeight, "Capsule length while crouched");
    v.field("m_CrouchAcceleration", m_CrouchAcceleration, "Input acceleration while crouched");
    v.field("m_MaxCrouchSpeed", m_MaxCrouchSpeed, "Input adds nothing above this speed");
    v.field("m_CrouchBrakeDeceleration", m_CrouchBrakeDeceleration, "Braking deceleration while crouched");
    v.field("m_CrouchFriction", m_CrouchFriction, "Friction deceleration while crouched");
    v.field("crouchTime", crouchTime, "How long Move must point down before crouching starts");
}

bool CrouchingModule::IsApplicable() {
    // The timer runs before the character and ground tests, so down held during a fall already
    // counts on landing. Any evaluation without down restarts it from zero. With steps of 0.02 and
    // a crouchTime of 0.1, six evaluations give 0.12, which is enough.
    if (IsMoving(DirectionInput::Direction::Down)) crouchTempTime += StepLength();
    else crouchTempTime = 0.0f;
    if (!HasCharacter()) return false;
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    if (!collider.IsGrounded() || GetCharacterController()->GetCurrentSpriteState() == "Dangling") return false;
    // The button crouches at once; only the stick has to wait for crouchTime.
    if (IsButtonHeld("Crouch") || (IsMoving(DirectionInput::Direction::Down) && crouchTempTime > crouchTime))
        return true;
    // A character under a low ceiling stays crouched.
    return !collider.CanBeResized(collider.GetDefaultLength(), CapsuleResizeMethod::FromBottom) &&
           !collider.getHengbian();
}

void CrouchingModule::StartModuleImpl() {
    ControlledCapsuleCollider* collider = GetControlledCollider();
    if (!collider) return;
    collider->SetLength(m_CrouchHeight, CapsuleResizeMethod::FromBottom, CapsuleResizeMethod::None);
    // The contacts were found with the longer capsule, so they are refreshed after the resize.
    collider->UpdateContextInfo();
}

void CrouchingModule::EndModuleImpl() {
    ControlledCapsuleCollider* collider = GetControlledCollider();
    if (!collider) return;
    // Forced ends (a respawn) come under a low ceiling too: the full length waits for room.
    collider->RestoreDefaultLength(CapsuleResizeMethod::FromBottom);
    collider->UpdateContextInfo();
}

bool CrouchingModule::CanEnd() {
    const ControlledCapsuleCollider* collider = GetControlledCollider();
    // Without a collider there is nothing to restore, so the module may end.
    return !collider || collider->CanBeResized(collider->GetDefaultLength(), CapsuleResizeMethod::FromBottom);
}

void CrouchingModule::FixedUpdateModule() {
    if (!HasCharacter()) return;
    // CanEnd must come first: TryDefaultJump would otherwise start a jump where there is no room
    // for the full length. After a jump the walk step is skipped, so crouch braking and friction
    // do not touch the jump's velocity.
    if (CanEnd() && GetCharacterController()->TryDefaultJump()) {
        GetControlledCollider()->UpdateWithVelocity(GetControlledCollider()->GetVelocity());
        return;
    }
    WalkStep(m_CrouchAcceleration, m_MaxCrouchSpeed, m_CrouchBrakeDeceleration, m_CrouchFriction);
}

std::string CrouchingModule::GetSpriteState() {
    const ControlledCapsuleCollider* collider = GetControlledCollider();
    const float vx = collider ? collider->GetVelocity().x : 0.0f;
    // The sign is dropped, so walking left at -0.5 is "Crouch" as well; vertical speed plays no
    // part.
    return std::fabs(vx) < 0.0001f ? "CrouchIdle" : "Crouch";
}
