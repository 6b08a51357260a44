/*
 * Finds the physics step in which the body goes from air to ground and asks for a rumble if it was
 * falling fast enough. Each step compares the present contact with the one kept from the step
 * before, then stores the present contact and vertical speed for the next.
 */
#include "game/presentation/hard_landing_rumble.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/presentation/gamepad_rumble.h"
#include "game/presentation/presentation_execution_order.h"

int HardLandingRumble::executionOrder() const { return PresentationExecutionOrder::kMovementEffects; }

void HardLandingRumble::visitFields(qm::FieldVisitor& v) {
    v.field("m_Collider", m_Collider, "The character's body");
    v.field("m_MinFallSpeed", m_MinFallSpeed, "Least falling speed just before touching down that rumbles");
}

// Coming back (a respawn) is no landing.
void HardLandingRumble::onEnable() {
    m_WasGrounded = true;
    m_LastVerticalSpeed = 0.0f;
}

void HardLandingRumble::physicsStep() {
    ControlledCapsuleCollider* collider = m_Collider.get();
    if (!collider) return;
    const bool grounded = collider->IsGrounded();
    // The speed tested is the one stored a step earlier, so this must run before the two
    // assignments below. With a threshold of 20, a stored y of -22 gives 22 and rumbles; -15 does
    // not.
    if (grounded && !m_WasGrounded && -m_LastVerticalSpeed >= m_MinFallSpeed) GamepadRumble::HardLanding(world());
    m_WasGrounded = grounded;
    m_LastVerticalSpeed = collider->GetVelocity().y;
}
