#include "game/control/ladder_climb_module.h"

#include <cmath>

#include "engine/data/field_visitor.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/collision/capsule_transform.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/control/grounded_character_controller.h"
#include "game/world/ladder.h"
#include "game/world/one_way_platform.h"

using qm::Vec2;
using qm::Vec3;
using Direction = DirectionInput::Direction;

void LadderClimbModule::visitFields(qm::FieldVisitor& v) {
    GroundedControllerAbilityModule::visitFields(v);
    v.field("m_LadderReachRadius", m_LadderReachRadius, "Radius of the ladder search around the character");
    v.field("m_Speed", m_Speed, "Climbing speed at full stick");
    v.field("m_LadderMask", m_LadderMask, "Layers searched for ladders");
    v.field("m_LadderClimbCoolDown", m_LadderClimbCoolDown, "Seconds after letting go before grabbing again");
    v.field("m_CanPassThroughOneWayPlatforms", m_CanPassThroughOneWayPlatforms, "Down on a one-way platform drops onto the ladder");
    v.field("m_CanExitTopOfLadder", m_CanExitTopOfLadder, "May leave past the upper end");
    v.field("m_CanExitSidesOfLadder", m_CanExitSidesOfLadder, "Left or right lets go");
    v.field("m_CanExitBottomOfLadder", m_CanExitBottomOfLadder, "May leave past the lower end");
    v.field("m_CanReleaseLadderWithButton", m_CanReleaseLadderWithButton, "The ClimbRelease button lets go");
    v.field("m_CanJumpFromLadder", m_CanJumpFromLadder, "A cached jump jumps off");
    v.field("m_VerticalJumpVelocity", m_VerticalJumpVelocity, "Vertical speed of that jump");
    v.field("m_HorizontalJumpVelocity", m_HorizontalJumpVelocity, "Horizontal speed of that jump at full sideways stick");
    v.field("m_UseNormalVerticalJumpVelocity", m_UseNormalVerticalJumpVelocity, "Use the controller's jump velocity");
}

void LadderClimbModule::ResetState() {
    GroundedControllerAbilityModule::ResetState();
    m_LastLadderClimbTime = 0.0f;
}

Ladder* LadderClimbModule::FindLadder() const {
    const GroundedCharacterController* controller = GetCharacterController();
    if (!controller) return nullptr;
    const std::vector<qm::Collider*> found = qm::PhysicsWorld::of(world()).overlapSphere(
        controller->transform().position(), m_LadderReachRadius, m_LadderMask, qm::TriggerRule::Collide);
    for (qm::Collider* collider : found)
        if (Ladder* ladder = collider->getComponent<Ladder>()) return ladder;
    return nullptr;
}

void LadderClimbModule::TryDisablingPlatforms() {
    ControlledCapsuleCollider* collider = GetControlledCollider();
    if (!collider || !collider->IsGrounded() || !m_CanPassThroughOneWayPlatforms || !IsMoving(Direction::Down)) return;
    if (OneWayPlatform* platform = GetOneWayPlatformOnGround()) platform->DisableForObject(GetCharacterPhysicsCollider());
}

bool LadderClimbModule::IsApplicable() {
    if (!HasCharacter()) return false;
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    if (!GetIsActive() && Now() - m_LastLadderClimbTime < m_LadderClimbCoolDown) return false;
    const Direction move = GetMoveDirection();
    if (collider.IsGrounded() && move != Direction::Up &&
        !(m_CanPassThroughOneWayPlatforms && GetOneWayPlatformOnGround()))
        return false;
    const Ladder* ladder = FindLadder();
    if (!ladder) return false;
    if (GetIsActive()) return !(m_CanExitSidesOfLadder && (move == Direction::Left || move == Direction::Right));
    if (move != Direction::Down && move != Direction::Up) return false;
    CapsuleTransform& pose = collider.GetCapsuleTransform();
    return pose.CanMove(ladder->GetClosestPointOnLadder(pose.GetPosition()) - pose.GetPosition(), false);
}

void LadderClimbModule::StartModuleImpl() {
    if (m_CanPassThroughOneWayPlatforms) TryDisablingPlatforms();
    ControlledCapsuleCollider* collider = GetControlledCollider();
    const Ladder* ladder = FindLadder();
    if (!collider || !ladder) return;
    CapsuleTransform& pose = collider->GetCapsuleTransform();
    pose.SetPosition(ladder->GetClosestPointOnLadder(pose.GetPosition()));
}

void LadderClimbModule::EndModuleImpl() { m_LastLadderClimbTime = Now(); }

void LadderClimbModule::FixedUpdateModule() {
    if (!HasCharacter()) return;
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    if (m_CanPassThroughOneWayPlatforms) TryDisablingPlatforms();
    if (m_CanJumpFromLadder && TryLadderJump()) {
        EndModule();
        return;
    }
    if (m_CanReleaseLadderWithButton && WasButtonJustPressed("ClimbRelease")) {
        collider.SetVelocity(Vec2::zero());
        EndModule();
        return;
    }
    const Ladder* ladder = FindLadder();
    if (!ladder) return;
    const Direction move = GetMoveDirection();
    const bool vertical = move == Direction::Up || move == Direction::Down;
    const Vec3 velocity = vertical ? ladder->GetUpDirection() * (GetMoveVector().y * m_Speed) : Vec3::zero();
    collider.UpdateWithVelocity(To2D(velocity));
    HoldOnLadder(*ladder);
}

void LadderClimbModule::HoldOnLadder(const Ladder& a_Ladder) {
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    const Vec3 p = collider.GetCapsuleTransform().GetPosition();
    if (!m_CanExitTopOfLadder && a_Ladder.HasExceededUpperBound(p)) {
        collider.GetCapsuleTransform().SetPosition(a_Ladder.GetClosestPointOnLadder(p));
        collider.UpdateContextInfo();
    }
    if (!m_CanExitBottomOfLadder && a_Ladder.HasExceededLowerBound(p)) {
        collider.GetCapsuleTransform().SetPosition(a_Ladder.GetClosestPointOnLadder(p));
        collider.UpdateContextInfo();
    }
}

bool LadderClimbModule::TryLadderJump() {
    GroundedCharacterController& controller = *GetCharacterController();
    if (controller.DidJustJump() || !controller.GetJumpIsCached()) return false;
    const float vertical = m_UseNormalVerticalJumpVelocity ? controller.GetJumpVelocity() : m_VerticalJumpVelocity;
    const Vec2 velocity = Vec2(0.0f, 1.0f) * vertical + Vec2(1.0f, 0.0f) * (GetMoveVector().x * m_HorizontalJumpVelocity);
    controller.Jump(velocity, true, true, true);
    GetControlledCollider()->UpdateWithVelocity(GetControlledCollider()->GetVelocity());
    return true;
}

void LadderClimbModule::PlaceMovingColPoint() {
    ControlledCapsuleCollider* collider = GetControlledCollider();
    Ladder* ladder = FindLadder();
    if (!collider || !ladder) return;
    collider->AddColPoint(&ladder->transform(), collider->GetCapsuleTransform().GetPosition(), ladder->GetUpDirection());
}

std::string LadderClimbModule::GetSpriteState() {
    return std::fabs(GetMoveVector().y) >= 0.05f ? "Climb" : "ClimbIdle";
}
