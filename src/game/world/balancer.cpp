/*
 * Accumulates curve time in the physics step and turns the curve's value into an absolute tilt, so
 * the pose follows from m_Time alone and not from the previous rotation.
 */
#include "game/world/balancer.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/field_visitor.h"
#include "engine/math/quat.h"
#include "game/collision/execution_order.h"

int Balancer::executionOrder() const { return CollisionExecutionOrder::kLevelGeometry; }

void Balancer::visitBalancerFields(qm::FieldVisitor& v) {
    v.field("m_MovementSpeed", m_MovementSpeed, "Curve time per second");
    v.field("m_MaxAngle", m_MaxAngle, "Largest tilt either way, in degrees");
    v.field("m_RotationCurve", m_RotationCurve, "Curve time to factor: 0 one way, 0.5 level, 1 the other way");
}

void Balancer::visitFields(qm::FieldVisitor& v) { visitBalancerFields(v); }

void Balancer::physicsStep() {
    m_Time += time().deltaTime() * m_MovementSpeed;
    // With m_MaxAngle 15, a factor of 0.75 gives 0.75 * 2 * 15 - 15 = 7.5 degrees; a factor
    // outside 0..1 tilts beyond m_MaxAngle.
    const float tilt = m_RotationCurve.evaluate(m_Time) * 2.0f * m_MaxAngle - m_MaxAngle;
    transform().setRotation(qm::Quat::euler(0.0f, 0.0f, tilt));
}
