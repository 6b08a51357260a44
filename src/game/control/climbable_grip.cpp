/*
 * Gives a climbing module its shared steps. The grip keeps no state of its own: it asks m_Module
 * for the controller, the collider and the stick on every call, and without a collider it does
 * nothing or returns false or zero. A climb finds its climbable, tests the grab with CanGrab,
 * places the capsule with SnapTo or HoldAt, and leaves through TryJump or TryRelease, which return
 * true only when they acted.
 */
#include "game/control/climbable_grip.h"

#include "engine/physics/physics_world.h"
#include "game/collision/capsule_transform.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/control/grounded_character_controller.h"
#include "game/control/grounded_controller_ability_module.h"
#include "game/world/climbable.h"
#include "game/world/one_way_platform.h"

using qm::Vec2;
using qm::Vec3;
using Direction = DirectionInput::Direction;

// The search is centred on the controller's transform, while the other methods work from the
// capsule's own position. Without a controller the list is empty, so Find returns null.
std::vector<qm::Collider*> ClimbableGrip::FindAround(float a_ReachRadius, qm::LayerMask a_Mask) const {
    const GroundedCharacterController* controller = m_Module.GetCharacterController();
    if (!controller) return {};
    return qm::PhysicsWorld::of(m_Module.world())
        .overlapSphere(controller->transform().position(), a_ReachRadius, a_Mask, qm::TriggerRule::Collide);
}

void ClimbableGrip::TryDisablingPlatforms(bool a_CanPassThroughOneWayPlatforms) const {
    ControlledCapsuleCollider* collider = m_Module.GetControlledCollider();
    if (!collider || !collider->IsGrounded() || !a_CanPassThroughOneWayPlatforms || !m_Module.IsMoving(Direction::Down))
        return;
    if (OneWayPlatform* platform = m_Module.GetOneWayPlatformOnGround())
        platform->DisableForObject(m_Module.GetCharacterPhysicsCollider());
}

Vec3 ClimbableGrip::GetPosition() const {
    ControlledCapsuleCollider* collider = m_Module.GetControlledCollider();
    return collider ? collider->GetCapsuleTransform().GetPosition() : Vec3::zero();
}

bool ClimbableGrip::CanGrab(Vec3 a_Point) const {
    ControlledCapsuleCollider* collider = m_Module.GetControlledCollider();
    if (!collider) return false;
    const Direction move = m_Module.GetMoveDirection();
    // A neutral or sideways stick is refused before any cast, so merely walking past a climbable
    // does not grab it.
    if (move != Direction::Down && move != Direction::Up) return false;
    CapsuleTransform& pose = collider->GetCapsuleTransform();
    // CanMove takes a displacement, not a target: from (2, 1) to a point at (2, 3) it is asked
    // about (0, 2).
    return pose.CanMove(a_Point - pose.GetPosition(), false);
}

void ClimbableGrip::SnapTo(Vec3 a_Point) const {
    if (ControlledCapsuleCollider* collider = m_Module.GetControlledCollider())
        collider->GetCapsuleTransform().SetPosition(a_Point);
}

void ClimbableGrip::HoldAt(Vec3 a_Point) const {
    ControlledCapsuleCollider* collider = m_Module.GetControlledCollider();
    if (!collider) return;
    collider->GetCapsuleTransform().SetPosition(a_Point);
    // The contacts known so far belong to the place before the capsule was put back, so the
    // refresh has to follow SetPosition.
    collider->UpdateContextInfo();
}

bool ClimbableGrip::TryJump(float a_VerticalJumpVelocity, float a_HorizontalJumpVelocity,
                            bool a_UseNormalVerticalJumpVelocity) const {
    GroundedCharacterController* controller = m_Module.GetCharacterController();
    ControlledCapsuleCollider* collider = m_Module.GetControlledCollider();
    if (!controller || !collider || controller->DidJustJump() || !controller->GetJumpIsCached()) return false;
    const float vertical = a_UseNormalVerticalJumpVelocity ? controller->GetJumpVelocity() : a_VerticalJumpVelocity;
    // With the stick at x = 0.5, a horizontal speed of 4 and a vertical speed of 10, the jump is
    // (2, 10); a centred stick gives (0, 10).
    const float sideways = m_Module.GetMoveVector().x * a_HorizontalJumpVelocity;
    const Vec2 velocity = Vec2(0.0f, 1.0f) * vertical + Vec2(1.0f, 0.0f) * sideways;
    controller->Jump(velocity, true, true, true);
    collider->UpdateWithVelocity(collider->GetVelocity());
    return true;
}

bool ClimbableGrip::TryRelease() const {
    ControlledCapsuleCollider* collider = m_Module.GetControlledCollider();
    if (!collider || !m_Module.WasButtonJustPressed("ClimbRelease")) return false;
    // Clearing the velocity keeps climbing speed from carrying over into the movement that
    // follows.
    collider->SetVelocity(Vec2::zero());
    return true;
}

// The point is recorded at the capsule's present position, so place the capsule first.
void ClimbableGrip::PlaceMovingColPoint(Climbable& a_Climbable) const {
    if (ControlledCapsuleCollider* collider = m_Module.GetControlledCollider())
        collider->AddColPoint(&a_Climbable.transform(), collider->GetCapsuleTransform().GetPosition(),
                              a_Climbable.GetUpDirection());
}
