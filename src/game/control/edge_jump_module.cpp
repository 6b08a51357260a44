/*
 * Turns a remembered jump press at a touched ledge into a jump along the ledge's up direction.
 * IsApplicable tests the room on a copy of the capsule and keeps the target position,
 * StartModuleImpl places the real capsule there, and FixedUpdateModule launches it, so
 * IsApplicable must have succeeded before the other two run. The launch consumes the cached press,
 * which makes IsApplicable false again after one step.
 */
#include "game/control/edge_jump_module.h"

#include "engine/data/field_visitor.h"
#include "game/collision/c_edge_cast_info.h"
#include "game/collision/capsule_transform.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/control/grounded_character_controller.h"

using qm::Vec3;

void EdgeJumpModule::visitFields(qm::FieldVisitor& v) {
    GroundedControllerAbilityModule::visitFields(v);
    v.field("m_JumpVelocity", m_JumpVelocity, "Jump speed along the ledge's up direction");
}

void EdgeJumpModule::ResetState() {
    GroundedControllerAbilityModule::ResetState();
    m_ProposedNewPosition = Vec3::zero();
}

bool EdgeJumpModule::IsApplicable() {
    if (!HasCharacter()) return false;
    const GroundedCharacterController& controller = *GetCharacterController();
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    if (collider.IsGrounded() || WantsDown() || controller.DidJustJump()) return false;
    const CEdgeCastInfo& edge = collider.GetEdgeCastInfo();
    if (IsMoveInDirection(To2D(edge.GetWallNormal())) || !controller.GetJumpIsCached() || !collider.IsTouchingEdge())
        return false;
    CapsuleTransform copy = collider.GetCapsuleTransformCopy();
    // With a radius of 0.5 the capsule goes 0.6 along the edge normal and 0.015 along the wall
    // normal, so it clears the edge by a little more than its radius.
    const Vec3 offset = edge.GetEdgeNormal() * (collider.GetRadius() + 0.1f) + edge.GetWallNormal() * 0.015f;
    if (!copy.CanMove(offset, true)) return false;
    copy.Move(offset);
    m_ProposedNewPosition = copy.GetPosition();
    return true;
}

void EdgeJumpModule::StartModuleImpl() {
    if (ControlledCapsuleCollider* collider = GetControlledCollider())
        collider->GetCapsuleTransform().SetPosition(m_ProposedNewPosition);
}

// One step only, as for the wall jump.
void EdgeJumpModule::FixedUpdateModule() {
    if (!HasCharacter()) return;
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    const Vec3 up = collider.GetEdgeCastInfo().GetUpDirection();
    GetCharacterController()->Jump(To2D(up) * m_JumpVelocity, true, true, true);
    collider.UpdateWithVelocity(collider.GetVelocity());
}
