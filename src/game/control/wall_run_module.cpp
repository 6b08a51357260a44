/*
 * Boosts the character up a wall it touches in the air and then lets a slope-scaled gravity wear
 * the speed down. IsApplicable both starts and sustains the run: it applies the contact rule,
 * refreshes the wall frame and compares the speed up the wall with the minimum. StartModuleImpl
 * depends on that frame for the tilt and the boost, and each later step reads the wall again
 * before moving.
 */
#include "game/control/wall_run_module.h"

#include "engine/data/field_visitor.h"
#include "game/collision/c_side_cast_info.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/control/grounded_character_controller.h"

using qm::Vec2;

void WallRunModule::visitFields(qm::FieldVisitor& v) {
    GroundedControllerAbilityModule::visitFields(v);
    v.field("m_WallRunGravity", m_WallRunGravity, "Gravity along the wall while running");
    v.field("m_WallRunForce", m_WallRunForce, "Speed added along the wall's up at the start");
    v.field("m_DisableWhenBelowVelocity", m_DisableWhenBelowVelocity, "Stop when the speed up the wall falls to the minimum");
    v.field("m_MinimumUpVelocityOnStart", m_MinimumUpVelocityOnStart, "That minimum");
    v.field("m_AllowOnlyWhenJustTouchingWall", m_AllowOnlyWhenJustTouchingWall, "A run starts only on the first step of contact");
    v.field("m_ResetVelocityOnStart", m_ResetVelocityOnStart, "The start boost replaces the velocity");
    v.field("m_ApplyDrag", m_ApplyDrag, "Apply the controller's drag");
}

void WallRunModule::ResetState() {
    GroundedControllerAbilityModule::ResetState();
    m_Wall.Reset();
    m_IsAlreadyTouchingWall = false;
}

// An active run passes at once, so the rule limits starts only. The pass shortly after leaving the
// ground does not mark the contact as used.
bool WallRunModule::PassesFirstContactRule(ControlledCapsuleCollider& a_Collider) {
    if (GetIsActive() || !m_AllowOnlyWhenJustTouchingWall) return true;
    // Running into a wall straight from the ground is not limited.
    if (Now() - GetCharacterController()->GetLastGroundedTime() < 0.02f) return true;
    // Losing full contact re-arms the rule, so the next full contact counts as a new one.
    if (!a_Collider.GetSideCastInfo().m_HasHitSide || !a_Collider.IsCompletelyTouchingWall()) {
        m_IsAlreadyTouchingWall = false;
        return false;
    }
    if (m_IsAlreadyTouchingWall) return false;
    // The contact is used up here, before the speed and tilt tests in IsApplicable. If one of
    // those refuses the run, later queries on the same contact are refused as well.
    m_IsAlreadyTouchingWall = true;
    return true;
}

bool WallRunModule::IsApplicable() {
    if (!HasCharacter()) return false;
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    if (collider.IsGrounded()) return false;
    // A jump re-arms the rule even if the capsule has not left the wall.
    if (GetCharacterController()->DidJustJump()) m_IsAlreadyTouchingWall = false;
    // Tested ahead of the contact rule, so that holding down does not use up the contact.
    if (WantsDown()) return false;
    if (!PassesFirstContactRule(collider)) return false;
    // Starting takes full contact, while a run in progress keeps going on partial contact.
    const bool touching = GetIsActive() ? collider.IsPartiallyTouchingWall() : collider.IsCompletelyTouchingWall();
    if (!collider.GetSideCastInfo().m_HasHitSide || !touching) return false;
    m_Wall.UpdateWallFrame(collider);
    const float upSpeed = Vec2::dot(To2D(m_Wall.m_UpDirection), collider.GetVelocity());
    // At the start this is the speed before the boost, so m_WallRunForce cannot help to reach the
    // minimum. With a minimum of 2, a speed of exactly 2 is refused.
    if (m_DisableWhenBelowVelocity && upSpeed <= m_MinimumUpVelocityOnStart) return false;
    return m_Wall.CanTilt(collider);
}

void WallRunModule::StartModuleImpl() {
    ControlledCapsuleCollider* collider = GetControlledCollider();
    if (!collider) return;
    m_Wall.Tilt(*collider);
    const Vec2 base = m_ResetVelocityOnStart ? Vec2::zero() : collider->GetVelocity();
    // With velocity (3, 1), up direction (0, 1) and force 5 the run starts at (3, 6), or at (0, 5)
    // when the velocity is reset.
    collider->SetVelocity(base + To2D(m_Wall.m_UpDirection) * m_WallRunForce);
    collider->UpdateContextInfo();
}

void WallRunModule::EndModuleImpl() {
    if (ControlledCapsuleCollider* collider = GetControlledCollider()) m_Wall.End(*collider);
}

bool WallRunModule::CanEnd() {
    ControlledCapsuleCollider* collider = GetControlledCollider();
    return !collider || m_Wall.CanEnd(*collider);
}

void WallRunModule::FixedUpdateModule() {
    if (!HasCharacter()) return;
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    if (!collider.GetSideCastInfo().m_HasHitSide || !collider.IsPartiallyTouchingWall()) return;
    m_Wall.UpdateWallFrame(collider);
    m_Wall.Snap(collider);
    m_Wall.Tilt(collider);
    const Vec2 v = collider.GetVelocity();
    const Vec2 down = -To2D(m_Wall.m_UpDirection);
    // The dot with world down scales gravity by steepness: a vertical wall gets all of it, while a
    // wall whose down direction is (0.6, -0.8) turns a gravity of 10 into 8 along the wall.
    const Vec2 gravity = down * (m_WallRunGravity * Vec2::dot(down, Vec2(0.0f, -1.0f)));
    const Vec2 drag = m_ApplyDrag ? GetDrag(v) : Vec2::zero();
    collider.UpdateWithVelocity(v + (gravity + drag) * StepLength());
}

void WallRunModule::PlaceMovingColPoint() {
    if (ControlledCapsuleCollider* collider = GetControlledCollider()) m_Wall.PlaceMovingColPoint(*collider);
}
