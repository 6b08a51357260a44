#include "game/control/hover_character_controller.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "game/collision/controlled_collider.h"

using qm::Vec2;

void HoverCharacterController::visitFields(qm::FieldVisitor& v) {
    CharacterControllerBase::visitFields(v);
    v.field("m_InputModifier", m_InputModifier, "Acceleration at full input");
    v.field("m_DragConstant", m_DragConstant, "Quadratic drag coefficient");
    v.field("m_StoppingPower", m_StoppingPower, "Braking deceleration without input along the motion");
}

// Without a movement input the character does not move at all.
void HoverCharacterController::DefaultUpdateMovement() {
    if (!GetMovementInput()) return;
    ControlledCollider& collider = *GetCollider();
    const float dt = time().fixedDeltaTime();
    const Vec2 v = collider.GetVelocity();
    const Vec2 input = GetInputMovement();
    const Vec2 accel = input * m_InputModifier;
    const Vec2 drag = v.normalized() * (-0.5f * v.sqrLength() * m_DragConstant);
    Vec2 next = v + (accel + drag) * dt;
    if (Vec2::dot(input.normalized(), next) <= 0.0f) {
        // The brake's length is compared with the speed itself: a speed too small to
        // normalise (below 1e-5) would otherwise get no brake and drift for ever.
        const float brake = m_StoppingPower * dt;
        if (brake >= next.length()) next = Vec2::zero();
        else next -= next.normalized() * brake;
    }
    collider.UpdateWithVelocity(next);
}
