/*
 * Moves the character with the inherited walk step, fed with sprint's own tuning values, while a
 * button is held on the ground. Each step tries the jump first and walks only if none started; the
 * sprite is derived separately from input and velocity.
 */
#include "game/control/sprint_module.h"

#include "engine/data/field_visitor.h"
#include "engine/log/log.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/control/grounded_character_controller.h"

using qm::Vec2;

void SprintModule::visitFields(qm::FieldVisitor& v) {
    GroundedControllerAbilityModule::visitFields(v);
    v.field("m_SprintAcceleration", m_SprintAcceleration, "Input acceleration while sprinting");
    v.field("m_MaxSprintSpeed", m_MaxSprintSpeed, "Input adds nothing above this speed");
    v.field("m_SprintBrakeDeceleration", m_SprintBrakeDeceleration, "Braking deceleration while sprinting");
    v.field("m_SprintFriction", m_SprintFriction, "Friction deceleration while sprinting");
}

bool SprintModule::IsApplicable() {
    if (!DoesInputExist("Sprint")) {
        qm::Log::error("Input for module " + m_ModuleName + " not set up");
        return false;
    }
    return IsButtonHeld("Sprint") && HasCharacter() && GetControlledCollider()->IsGrounded();
}

void SprintModule::FixedUpdateModule() {
    if (!HasCharacter()) return;
    // A step that starts a jump still has to move the capsule, with the velocity it has after the
    // jump; the walk's acceleration and friction are left out.
    if (GetCharacterController()->TryDefaultJump()) {
        GetControlledCollider()->UpdateWithVelocity(GetControlledCollider()->GetVelocity());
        return;
    }
    WalkStep(m_SprintAcceleration, m_MaxSprintSpeed, m_SprintBrakeDeceleration, m_SprintFriction);
}

std::string SprintModule::GetSpriteState() {
    if (!HasCharacter()) return "Idle";
    const Vec2 d = GetCharacterController()->GetDirectedInputMovement();
    const Vec2 v = GetControlledCollider()->GetVelocity();
    const bool fast = v.length() >= 5.0f;
    if (d.length() == 0.0f) return fast ? "BrakeRun" : "Idle";
    // The velocity is not normalized, so the dot grows with speed: input (-1, 0) at velocity (8,
    // 0) gives -8 and shows "BrakeRun". The same input at (4, 0) is below the fast limit and stays
    // "Sprint".
    return fast && Vec2::dot(d, v) < -0.1f ? "BrakeRun" : "Sprint";
}
