/*
 * Sets the character's velocity along the aim when a dash starts. Two locks limit it, a cooldown
 * and a flag that is set by each dash and cleared on contact. StartModuleImpl closes both,
 * InactiveUpdateModule reopens the flag, and IsApplicable and CanStartDash consult them through
 * IsDashSpent.
 */
#include "game/control/dash_module.h"

#include "engine/data/field_visitor.h"
#include "engine/log/log.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/input/button_input.h"
#include "game/input/direction_input.h"

using qm::Vec2;

void DashModule::visitFields(qm::FieldVisitor& v) {
    GroundedControllerAbilityModule::visitFields(v);
    v.field("m_DashStrength", m_DashStrength, "Speed of the dash");
    v.field("m_DashCooldown", m_DashCooldown, "Seconds between dashes");
    v.field("m_ResetDashsAfterTouchingWall", m_ResetDashsAfterTouchingWall, "Touching a wall allows another dash");
    v.field("m_ResetDashsAfterTouchingEdge", m_ResetDashsAfterTouchingEdge, "Touching a ledge allows another dash");
    v.field("m_OverridePreviousSpeed", m_OverridePreviousSpeed, "The dash replaces the velocity instead of adding to it");
}

void DashModule::ResetState() {
    GroundedControllerAbilityModule::ResetState();
    m_HasDashedAndNotTouchedGroundYet = false;
    // Backdating by the whole cooldown makes a dash available right after a reset: at time 10 with
    // a cooldown of 0.5 it stores 9.5, and 0.5 < 0.5 is false.
    m_LastDashTime = Now() - m_DashCooldown;
}

bool DashModule::IsDashSpent() const {
    // The locks are independent: landing does not shorten the cooldown, and an expired cooldown
    // does not help a character that is still in the air.
    return Now() - m_LastDashTime < m_DashCooldown || m_HasDashedAndNotTouchedGroundYet;
}

bool DashModule::IsApplicable() {
    // Testing this first also keeps the error below from being logged while no dash could start
    // anyway.
    if (IsDashSpent()) return false;
    if (!DoesInputExist("Aim") || !DoesInputExist("Dash")) {
        qm::Log::error("Input for module " + m_ModuleName + " not set up");
        return false;
    }
    const DirectionInput* aim = GetDirInput("Aim");
    const ButtonInput* dash = GetButtonInput("Dash");
    return aim && dash && aim->HasSurpassedThreshold() && dash->m_WasJustPressed;
}

// Unlike IsApplicable, this ignores the "Dash" button and logs nothing when "Aim" is missing.
bool DashModule::CanStartDash() {
    if (IsDashSpent() || !DoesInputExist("Aim")) return false;
    const DirectionInput* aim = GetDirInput("Aim");
    return aim && aim->HasSurpassedThreshold();
}

void DashModule::StartModuleImpl() {
    m_HasDashedAndNotTouchedGroundYet = true;
    m_LastDashTime = Now();
}

void DashModule::FixedUpdateModule() {
    ControlledCapsuleCollider* collider = GetControlledCollider();
    const DirectionInput* aim = GetDirInput("Aim");
    if (!collider || !aim) return;
    const Vec2 base = m_OverridePreviousSpeed ? Vec2::zero() : collider->GetVelocity();
    // Normalizing makes the dash equally strong however far the stick is pushed. With strength 20,
    // aim (0.6, 0) and velocity (3, 0), the result is (23, 0), or (20, 0) when the previous speed
    // is overridden.
    collider->UpdateWithVelocity(base + aim->m_ClampedInput.normalized() * m_DashStrength);
}

void DashModule::InactiveUpdateModule() {
    ControlledCapsuleCollider* collider = GetControlledCollider();
    if (!collider) return;
    // Ground contact clears the flag unconditionally, walls and ledges only with their settings
    // on.
    if (collider->IsGrounded() || (collider->IsPartiallyTouchingWall() && m_ResetDashsAfterTouchingWall) ||
        (collider->IsTouchingEdge() && m_ResetDashsAfterTouchingEdge))
        m_HasDashedAndNotTouchedGroundYet = false;
}
