/*
 * Flies the character on a limited tank of fuel. IsApplicable decides from fuel, ground contact,
 * vertical speed and the jump button whether thrust may start or go on; FixedUpdateModule then
 * burns fuel and builds the new velocity, and InactiveUpdateModule refills the tank. Both updates
 * change m_Fuel and keep it between zero and m_MaxFuel, which must not be negative because
 * std::clamp needs ordered bounds.
 */
#include "game/control/jetpack_module.h"

#include <algorithm>

#include "engine/data/field_visitor.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/control/grounded_character_controller.h"
#include "game/input/button_input.h"

using qm::Vec2;

void JetpackModule::visitFields(qm::FieldVisitor& v) {
    GroundedControllerAbilityModule::visitFields(v);
    v.field("m_JetpackForce", m_JetpackForce, "Upward acceleration while thrusting");
    v.field("m_MaxUpwardsVelocity", m_MaxUpwardsVelocity, "Thrust never raises the vertical speed above this");
    v.field("m_MinUpwardsVelocity", m_MinUpwardsVelocity, "A lower vertical speed is raised to this at each thrust step");
    v.field("m_UnlimitedFuel", m_UnlimitedFuel, "Fuel is never consumed");
    v.field("m_MaxFuel", m_MaxFuel, "Tank size");
    v.field("m_FuelConsumptionRate", m_FuelConsumptionRate, "Fuel used per second of thrust");
    v.field("m_FuelRegenerationRate", m_FuelRegenerationRate, "Fuel regained per second while refuelling");
    v.field("m_AlwaysRefuel", m_AlwaysRefuel, "Refuel whenever the jetpack is not thrusting");
    v.field("m_RefuelWhileTouchingGround", m_RefuelWhileTouchingGround, "Refuel while grounded");
    v.field("m_RefuelWhileTouchingWall", m_RefuelWhileTouchingWall, "Refuel while touching a wall");
    v.field("m_RefuelWhileTouchingEdge", m_RefuelWhileTouchingEdge, "Refuel while touching a ledge");
    v.field("m_AllowStartWhileMovingUpwards", m_AllowStartWhileMovingUpwards, "Thrust may start while still rising");
}

void JetpackModule::ResetState() {
    GroundedControllerAbilityModule::ResetState();
    // A reset hands back a full tank, whatever was burned before.
    m_Fuel = m_MaxFuel;
}

float JetpackModule::GetFuelAs01Factor() const {
    if (m_UnlimitedFuel) return 1.0f;
    // An empty tank size is caught here because the division below would otherwise be by zero.
    if (m_MaxFuel <= 0.0f) return 0.0f;
    return std::clamp(m_Fuel / m_MaxFuel, 0.0f, 1.0f);
}

bool JetpackModule::IsApplicable() {
    if (!HasCharacter()) return false;
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    if (!m_UnlimitedFuel && m_Fuel <= 0.0f) return false;
    if (collider.IsGrounded()) return false;
    // Rising blocks only the start. A running jetpack normally moves upwards itself, so without
    // the GetIsActive test it would switch itself off as soon as it gained height.
    if (!GetIsActive() && !m_AllowStartWhileMovingUpwards && collider.GetVelocity().y > 0.0f) return false;
    const ButtonInput* jump = GetCharacterController()->GetJumpInput();
    return jump && jump->m_IsPressed;
}

// Releasing the button must not cut the flight.
void JetpackModule::StartModuleImpl() {
    if (GroundedCharacterController* controller = GetCharacterController()) controller->StopJumpCut();
}

float JetpackModule::ThrustFor(float a_VerticalSpeed) const {
    const float thrust = m_JetpackForce * StepLength();
    if (a_VerticalSpeed >= m_MaxUpwardsVelocity) return 0.0f;
    if (a_VerticalSpeed + thrust >= m_MaxUpwardsVelocity) return m_MaxUpwardsVelocity - a_VerticalSpeed;
    return thrust;
}

void JetpackModule::FixedUpdateModule() {
    if (!HasCharacter()) return;
    GroundedCharacterController& controller = *GetCharacterController();
    ControlledCapsuleCollider& collider = *GetControlledCollider();
    const float dt = StepLength();
    // Fuel is paid before thrusting and clamped at zero, so the step that empties the tank still
    // gives its full thrust; the next IsApplicable call then refuses.
    if (!m_UnlimitedFuel) m_Fuel = std::clamp(m_Fuel - m_FuelConsumptionRate * dt, 0.0f, m_MaxFuel);
    const Vec2 current = collider.GetVelocity();
    Vec2 v = current;
    // A fall is stopped at once.
    v.y = std::max(v.y, m_MinUpwardsVelocity);
    const float thrust = ThrustFor(v.y);
    // The input limit is judged by the velocity the body really has, while thrust and drag use v,
    // whose vertical part may just have been raised.
    const Vec2 input = controller.ClampInputVelocity(controller.GetDirectedInputMovement() * controller.GetInputForce(),
                                                     current, controller.GetInputForceApplyLimit());
    // Thrust is already a velocity change for this step and stays outside the multiplication by
    // dt. Gravity and drag are added after the cap, so the final vertical speed may lie below the
    // limit.
    const Vec2 next = v + Vec2(0.0f, thrust) + (input + controller.GetGravity() + GetDrag(v)) * dt;
    collider.UpdateWithVelocity(next);
}

void JetpackModule::InactiveUpdateModule() {
    ControlledCapsuleCollider* collider = GetControlledCollider();
    if (!collider) return;
    const bool refuel = m_AlwaysRefuel || (collider->IsGrounded() && m_RefuelWhileTouchingGround) ||
                        (collider->IsPartiallyTouchingWall() && m_RefuelWhileTouchingWall) ||
                        (collider->IsTouchingEdge() && m_RefuelWhileTouchingEdge);
    // One satisfied condition is enough, and several at once do not refill faster.
    if (refuel) m_Fuel = std::clamp(m_Fuel + m_FuelRegenerationRate * StepLength(), 0.0f, m_MaxFuel);
}
