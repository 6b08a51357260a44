#include "game/control/net_climb_module.h"

#include "engine/data/field_visitor.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/collision/capsule_transform.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/control/grounded_character_controller.h"
#include "game/world/net.h"
#include "game/world/one_way_platform.h"

using qm::Vec2;
using qm::Vec3;
using Direction = DirectionInput::Direction;

void NetClimbModule::visitFields(qm::FieldVisitor& v) {
    GroundedControllerAbilityModule::visitFields(v);
    v.field("m_NetReachRadius", m_NetReachRadius, "Radius of the net search around the character");
    v.field("m_Speed", m_Speed, "Climbing speed at full stick");
    v.field("m_NetMask", m_NetMask, "Layers searched for nets");
    v.field("m_NetClimbCoolDown", m_NetClimbCoolDown, "Seconds after letting go before grabbing again");
    v.field("m_CanPassThroughOneWayPlatforms", m_CanPassThroughOneWayPlatforms, "Down on a one-way platform drops onto the net");
    v.field("m_CanExitTopOfNet", m_CanExitTopOfNet, "May leave past the top edge");
    v.field("m_CanExitSidesOfNet", m_CanExitSidesOfNet, "May leave past the side edges");
    v.field("m_CanExitBottomOfNet", m_CanExitBottomOfNet, "May leave past the bottom edge");
    v.field("m_CanReleaseNetWithButton", m_CanReleaseNetWithButton, "The ClimbRelease button lets go");
    v.field("m_CanJumpFromNet", m_CanJumpFromNet, "A cached jump jumps off");
    v.field("m_VerticalJumpVelocity", m_VerticalJumpVelocity, "Vertical speed of that jump");
    v.field("m_HorizontalJumpVelocity", m_HorizontalJumpVelocity, "Horizontal speed of that jump at full sideways stick");
    v.field("m_UseNormalVerticalJumpVelocity", m_UseNormalVerticalJumpVelocity, "Use the controller's jump velocity");
}

void NetClimbModule::ResetState() {
    GroundedControllerAbilityModule::ResetState();
    m_LastNetClimbTime = 0.0f;
}

Net* NetClimbModule::FindNet() const {
    const GroundedCharacterController* controller = GetCharacterController();
    if (!controller) return nullptr;
    const std::vector<qm::Collider*> found = qm::PhysicsWorld::of(world()).overlapSphere(
        controller->transform().position(), m_NetReachRadius, m_NetMask, qm::TriggerRule::Collide);
    for (qm::Collider* collider : found)
        if (Net* net = collider->getComponent<Net>()) return net;
    return nullptr;
}

void NetClimbModule::TryDisablingPlatforms() {
    ControlledCapsuleCollider* collider = GetControlledCollider();
    if (!collider || !collider->IsGrounded() || !m_CanPassThroughOneWayPlatforms || !IsMoving(Direction::Down)) return;
    if (OneWayPlatform* platform = GetOneWayPlatformOnGround()) platform->DisableForObject(GetCharacterPhysicsCollider());
}

bool NetClimbModule::IsApplicable() {
    if (!HasCharacter()) return false;
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    if (!GetIsActive() && Now() - m_LastNetClimbTime < m_NetClimbCoolDown) return false;
    const Direction move = GetMoveDirection();
    if (collider.IsGrounded() && move == Direction::Down &&
        !(m_CanPassThroughOneWayPlatforms && GetOneWayPlatformOnGround()))
        return false;
    const Net* net = FindNet();
    if (!net) return false;
    if (GetIsActive()) return true;
    if (move != Direction::Down && move != Direction::Up) return false;
    CapsuleTransform& pose = collider.GetCapsuleTransform();
    return pose.CanMove(net->GetClosestPointOnNet(pose.GetPosition()) - pose.GetPosition(), false);
}

void NetClimbModule::StartModuleImpl() {
    if (m_CanPassThroughOneWayPlatforms) TryDisablingPlatforms();
    ControlledCapsuleCollider* collider = GetControlledCollider();
    const Net* net = FindNet();
    if (!collider || !net) return;
    CapsuleTransform& pose = collider->GetCapsuleTransform();
    pose.SetPosition(net->GetClosestPointOnNet(pose.GetPosition()));
}

void NetClimbModule::EndModuleImpl() { m_LastNetClimbTime = Now(); }

void NetClimbModule::FixedUpdateModule() {
    if (!HasCharacter()) return;
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    if (m_CanJumpFromNet && TryNetJump()) {
        EndModule();
        return;
    }
    if (m_CanReleaseNetWithButton && WasButtonJustPressed("ClimbRelease")) {
        collider.SetVelocity(Vec2::zero());
        EndModule();
        return;
    }
    const Net* net = FindNet();
    if (!net) return;
    if (m_CanPassThroughOneWayPlatforms) TryDisablingPlatforms();
    collider.UpdateWithVelocity(GetMoveVector() * m_Speed);
    HoldOnNet(*net);
}

void NetClimbModule::HoldOnNet(const Net& a_Net) {
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    const Vec3 p = collider.GetCapsuleTransform().GetPosition();
    const bool keep = (!m_CanExitTopOfNet || !a_Net.HasExceededUpperBound(p)) &&
                      (!m_CanExitBottomOfNet || !a_Net.HasExceededLowerBound(p)) &&
                      (!m_CanExitSidesOfNet || !a_Net.HasExceededHorizontalBounds(p));
    if (!keep) return;
    collider.GetCapsuleTransform().SetPosition(a_Net.GetClosestPointOnNet(p));
    collider.UpdateContextInfo();
}

bool NetClimbModule::TryNetJump() {
    GroundedCharacterController& controller = *GetCharacterController();
    if (controller.DidJustJump() || !controller.GetJumpIsCached()) return false;
    const float vertical = m_UseNormalVerticalJumpVelocity ? controller.GetJumpVelocity() : m_VerticalJumpVelocity;
    const Vec2 velocity = Vec2(0.0f, 1.0f) * vertical + Vec2(1.0f, 0.0f) * (GetMoveVector().x * m_HorizontalJumpVelocity);
    controller.Jump(velocity, true, true, true);
    GetControlledCollider()->UpdateWithVelocity(GetControlledCollider()->GetVelocity());
    return true;
}

void NetClimbModule::PlaceMovingColPoint() {
    ControlledCapsuleCollider* collider = GetControlledCollider();
    Net* net = FindNet();
    if (!collider || !net) return;
    collider->AddColPoint(&net->transform(), collider->GetCapsuleTransform().GetPosition(), net->GetUpDirection());
}

std::string NetClimbModule::GetSpriteState() { return GetMoveVector().length() >= 0.05f ? "Climb" : "ClimbIdle"; }
