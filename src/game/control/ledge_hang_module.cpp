/*
 * Keeps the character fixed to a ledge edge. IsApplicable is strict about ground contact, downward
 * input and edge contact both for starting and for staying, while the cooldown limits starting
 * only. StartModuleImpl and FixedUpdateModule both place the body through HangFromEdge, which
 * reads the collider's current edge information, and EndModuleImpl stamps the time the cooldown
 * counts from.
 */
#include "game/control/ledge_hang_module.h"

#include "engine/data/field_visitor.h"
#include "game/collision/c_edge_cast_info.h"
#include "game/collision/c_side_cast_info.h"
#include "game/collision/capsule_transform.h"
#include "game/collision/controlled_capsule_collider.h"

using qm::Vec2;

void LedgeHangModule::visitFields(qm::FieldVisitor& v) {
    GroundedControllerAbilityModule::visitFields(v);
    v.field("m_DisableWhenGoingUpwards", m_DisableWhenGoingUpwards, "No hang while rising");
    v.field("m_LedgeHangCoolDown", m_LedgeHangCoolDown, "Seconds before hanging again");
}

void LedgeHangModule::ResetState() {
    GroundedControllerAbilityModule::ResetState();
    m_LastLedgeHangTime = 0.0f;
}

bool LedgeHangModule::IsApplicable() {
    if (!HasCharacter()) return false;
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    if (collider.IsGrounded() || WantsDown()) return false;
    // This test also applies during a hang, so with the flag set an upward velocity ends it.
    if (m_DisableWhenGoingUpwards && collider.GetVelocity().y > 0.0f) return false;
    if (!GetIsActive() && Now() - m_LastLedgeHangTime < m_LedgeHangCoolDown) return false;
    return collider.IsTouchingEdge();
}

void LedgeHangModule::HangFromEdge(ControlledCapsuleCollider& a_Collider) const {
    const CEdgeCastInfo& edge = a_Collider.GetEdgeCastInfo();
    // The head is placed first and the capsule is then turned with FromTop, so the rotation starts
    // from the hanging point.
    a_Collider.SetUpCenter(edge.GetProposedHeadPoint());
    a_Collider.RotateToAlignWithNormal(edge.GetUpDirection(), RotateMethod::FromTop);
}

void LedgeHangModule::StartModuleImpl() {
    ControlledCapsuleCollider* collider = GetControlledCollider();
    if (!collider) return;
    HangFromEdge(*collider);
    // The context information is refreshed only once the body has been placed on the ledge.
    collider->UpdateContextInfo();
}

void LedgeHangModule::FixedUpdateModule() {
    ControlledCapsuleCollider* collider = GetControlledCollider();
    if (!collider) return;
    HangFromEdge(*collider);
    CSideCastInfo& side = collider->GetSideCastInfo();
    // With at least two wall casts counted, the body moves against the side normal by the measured
    // distance. A normal of (-1, 0) and a distance of 0.1 shift it by (0.1, 0), closing the gap.
    if (side.m_WallCastCount > 1) collider->GetCapsuleTransform().Move(-To3D(side.GetSideNormal()) * side.GetDistance());
    collider->UpdateWithVelocity(Vec2::zero());
}

void LedgeHangModule::PlaceMovingColPoint() {
    ControlledCapsuleCollider* collider = GetControlledCollider();
    if (!collider) return;
    CEdgeCastInfo& edge = collider->GetEdgeCastInfo();
    if (qm::Transform* ledge = edge.GetEdgeTransform()) collider->AddColPoint(ledge, edge.GetEdgePoint(), edge.GetEdgeNormal());
}

void LedgeHangModule::EndModuleImpl() { m_LastLedgeHangTime = Now(); }

std::string LedgeHangModule::GetSpriteState() {
    ControlledCapsuleCollider* collider = GetControlledCollider();
    // The reaching pose needs the stick to point along the wall normal, which is away from the
    // wall.
    if (collider && collider->IsPartiallyTouchingWall() &&
        IsMoveInDirection(To2D(collider->GetEdgeCastInfo().GetWallNormal())))
        return "LedgeHangSideReach";
    return "LedgeHang";
}
