/*
 * Accelerates the character by input, gravity and drag while a sphere around it overlaps water,
 * then damps the result with friction and braking. IsApplicable does the overlap test and also
 * publishes the answer in the controller's inWater flag; EndModuleImpl clears that flag and lifts
 * a slow exit to the minimum speed. A step that starts a jump skips the swimming forces.
 */
#include "game/control/swim_module.h"

#include <cmath>

#include "engine/data/field_visitor.h"
#include "engine/physics/physics_world.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/control/grounded_character_controller.h"

using qm::Vec2;

void SwimModule::visitFields(qm::FieldVisitor& v) {
    GroundedControllerAbilityModule::visitFields(v);
    v.field("m_WaterLayer", m_WaterLayer, "Layers of water volumes");
    v.field("m_SwimRadius", m_SwimRadius, "Radius of the water test around the character");
    v.field("m_Gravity", m_Gravity, "Gravity in water");
    v.field("m_Acceleration", m_Acceleration, "Input acceleration in water");
    v.field("m_MaxSpeed", m_MaxSpeed, "Input adds nothing above this speed");
    v.field("m_Deceleration", m_Deceleration, "Braking when the input does not push along the motion");
    v.field("m_Friction", m_Friction, "Water friction");
    v.field("m_MinExitVel", m_MinExitVel, "Minimum speed when leaving the water in the input direction");
}

bool SwimModule::IsApplicable() {
    GroundedCharacterController* controller = GetCharacterController();
    if (!controller) return false;
    const qm::Vec3 center = controller->transform().position();
    const bool inWater =
        !qm::PhysicsWorld::of(world()).overlapSphere(center, m_SwimRadius, m_WaterLayer, qm::TriggerRule::Collide).empty();
    // Updated by each test that finds a controller, whether or not the module is active.
    controller->inWater = inWater;
    return inWater;
}

Vec2 SwimModule::Brake(Vec2 a_Velocity, float a_Force) const {
    const Vec2 k = -a_Velocity.normalized();
    const Vec2 cap = k * (a_Force * StepLength());
    const Vec2 full = k * std::fabs(Vec2::dot(a_Velocity, k));
    return full.length() > cap.length() ? cap : full;
}

void SwimModule::FixedUpdateModule() {
    if (!HasCharacter()) return;
    GroundedCharacterController& controller = *GetCharacterController();
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    if (controller.TryDefaultJump()) {
        collider.UpdateWithVelocity(collider.GetVelocity());
        return;
    }
    const Vec2 v = collider.GetVelocity();
    const Vec2 input = controller.GetInputMovement();
    const Vec2 force = controller.ClampInputVelocity(input * m_Acceleration, v, m_MaxSpeed);
    Vec2 next = v + (force + Vec2(0.0f, -m_Gravity) + GetDrag(v)) * StepLength();
    next += Brake(next, m_Friction);
    // Zero input gives a dot of 0, so releasing the stick brakes as well, on top of the friction
    // already taken off.
    if (Vec2::dot(input, next) <= 0.0f) next += Brake(next, m_Deceleration);
    collider.UpdateWithVelocity(next);
    // No moving-platform carrying in water.
    collider.ClearColPoints();
}

void SwimModule::EndModuleImpl() {
    if (!HasCharacter()) return;
    GroundedCharacterController& controller = *GetCharacterController();
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    Vec2 v = collider.GetVelocity();
    // The strict comparison leaves the speed alone without input and keeps a zero velocity away
    // from normalized(). With a minimum of 4, velocity (1, 0) and input to the right leave the
    // water at (4, 0).
    if (Vec2::dot(v, controller.GetInputMovement()) > 0.0f && v.length() < m_MinExitVel)
        v = v.normalized() * m_MinExitVel;
    controller.inWater = false;
    collider.SetVelocity(v);
}

std::string SwimModule::GetSpriteState() {
    if (!HasCharacter()) return "SwimIdle";
    GroundedCharacterController& controller = *GetCharacterController();
    if (GetControlledCollider()->IsGrounded())
        return std::fabs(controller.GetDirectedInputMovement().x) >= 0.05f ? "Run" : "Idle";
    return controller.GetInputMovement().length() >= 0.05f ? "Swim" : "SwimIdle";
}
