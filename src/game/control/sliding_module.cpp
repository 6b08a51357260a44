#include "game/control/sliding_module.h"

#include "engine/data/field_visitor.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/control/ability_module_manager.h"
#include "game/control/grounded_character_controller.h"

using qm::Vec2;

void SlidingModule::visitFields(qm::FieldVisitor& v) {
    GroundedControllerAbilityModule::visitFields(v);
    v.field("m_SlideHeight", m_SlideHeight, "Capsule length while sliding");
    v.field("m_SlideFriction", m_SlideFriction, "Friction deceleration while sliding");
    v.field("m_SlideGravity", m_SlideGravity, "Gravity, straight down, while sliding");
    v.field("m_SpeedNeededToStart", m_SpeedNeededToStart, "Minimum speed to start a slide");
    v.field("m_LowestPossibleSlideSpeed", m_LowestPossibleSlideSpeed, "Below this speed the slide stops");
}

bool SlidingModule::IsApplicable() {
    if (!HasCharacter() || !GetControlledCollider()->IsGrounded() || !WantsDown()) return false;
    const float speed = GetControlledCollider()->GetVelocity().length();
    return speed >= (GetIsActive() ? m_LowestPossibleSlideSpeed : m_SpeedNeededToStart);
}

void SlidingModule::SetCapsuleLength(float a_Length) {
    ControlledCapsuleCollider* collider = GetControlledCollider();
    if (!collider) return;
    collider->SetLength(a_Length, CapsuleResizeMethod::FromBottom, CapsuleResizeMethod::None);
    collider->UpdateContextInfo();
}

void SlidingModule::StartModuleImpl() { SetCapsuleLength(m_SlideHeight); }

void SlidingModule::EndModuleImpl() {
    // A slide may end under the low ceiling (the crouch takes over, or a jump or a ledge
    // ends it): the full length never appears where it does not fit, it waits for room.
    ControlledCapsuleCollider* collider = GetControlledCollider();
    if (!collider) return;
    collider->RestoreDefaultLength(CapsuleResizeMethod::FromBottom);
    collider->UpdateContextInfo();
}

bool SlidingModule::CanEnd() {
    const ControlledCapsuleCollider* collider = GetControlledCollider();
    if (!collider || collider->CanBeResized(collider->GetDefaultLength(), CapsuleResizeMethod::FromBottom)) return true;
    // The crouch module takes over under the low ceiling.
    const CharacterControllerBase* controller = GetCharacterControllerBase();
    const AbilityModuleManager* manager = controller ? controller->GetAbilityModuleManager() : nullptr;
    return manager && manager->GetModuleWithName("Crouch");
}

void SlidingModule::FixedUpdateModule() {
    if (!HasCharacter()) return;
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    // A jump needs room to stand: under the low ceiling the crouch's exception to CanEnd
    // does not let a full-length body jump up into it.
    const bool roomToStand = collider.CanBeResized(collider.GetDefaultLength(), CapsuleResizeMethod::FromBottom);
    if (roomToStand && GetCharacterController()->TryDefaultJump()) {
        collider.UpdateWithVelocity(collider.GetVelocity());
        return;
    }
    const Vec2 v = collider.GetVelocity();
    Vec2 next = v + (Vec2(0.0f, -m_SlideGravity) + GetDrag(v)) * StepLength();
    next += GetCharacterController()->GetFriction(next, next, m_SlideFriction);
    collider.UpdateWithVelocity(next);
}
