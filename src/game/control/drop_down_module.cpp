/*
 * Lets a grounded character fall through a one-way platform. IsApplicable asks for a cached jump,
 * down and such a platform underfoot; the start opens the platform for this body, and the update
 * then pushes the character down.
 */
#include "game/control/drop_down_module.h"

#include "engine/data/field_visitor.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/control/grounded_character_controller.h"
#include "game/world/one_way_platform.h"

void DropDownModule::visitFields(qm::FieldVisitor& v) {
    GroundedControllerAbilityModule::visitFields(v);
    v.field("m_JumpDownVelocity", m_JumpDownVelocity, "Downward speed added when dropping");
}

bool DropDownModule::IsApplicable() {
    if (!HasCharacter() || !GetControlledCollider()->IsGrounded()) return false;
    return GetCharacterController()->GetJumpIsCached() && WantsDown() && GetOneWayPlatformOnGround();
}

void DropDownModule::StartModuleImpl() {
    // The platform has to be opened before the downward move, which it would otherwise block.
    if (OneWayPlatform* platform = GetOneWayPlatformOnGround()) platform->DisableForObject(GetCharacterPhysicsCollider());
}

// The consumed jump ends the module at the next selection.
void DropDownModule::FixedUpdateModule() {
    if (!HasCharacter()) return;
    // The setting is a positive speed: 5 is passed on as (0, -5).
    GetCharacterController()->Jump(qm::Vec2(0.0f, -m_JumpDownVelocity), false, false, true);
    GetControlledCollider()->UpdateWithVelocity(GetControlledCollider()->GetVelocity());
}
