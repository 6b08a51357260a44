/*
 * Turns accumulated curve time into an absolute offset from the position recorded in awake.
 * Rounding therefore does not build up, and a position set from elsewhere is overwritten at the
 * next active step. Curve time stands still while autoStart is off, so the motion resumes where it
 * stopped.
 */
#include "game/world/mover.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/field_visitor.h"
#include "game/collision/execution_order.h"

int Mover::executionOrder() const { return CollisionExecutionOrder::kLevelGeometry; }

void Mover::visitMoverFields(qm::FieldVisitor& v) {
    v.field("m_MovementSpeed", m_MovementSpeed, "Curve time per second");
    v.field("m_MaxDistance", m_MaxDistance, "Half the travel");
    v.field("m_Direction", m_Direction, "Direction of travel; its length does not matter");
    v.field("m_MoveCurve", m_MoveCurve, "Curve time to factor: 0 one end, 0.5 the centre, 1 the other end");
    v.field("m_MoveAlignedToRotation", m_MoveAlignedToRotation, "Read the direction in the object's own frame");
    v.field("m_StopByEnd", m_StopByEnd, "Hold the last key's value after the last key");
    v.field("autoStart", autoStart, "Moves only while set");
}

void Mover::visitFields(qm::FieldVisitor& v) { visitMoverFields(v); }

void Mover::awake() {
    // The authored position is the centre of travel, so a curve starting at 0 puts the object at
    // one end on its first step.
    m_StartPosition = transform().position();
    if (m_StopByEnd) m_MoveCurve.postWrapMode = qm::CurveWrapMode::Clamp;
}

void Mover::physicsStep() {
    if (!autoStart) return;
    m_Time += time().deltaTime() * m_MovementSpeed;
    const float a = m_MoveCurve.evaluate(m_Time);
    qm::Vec3 d = m_Direction.normalized();
    // The rotation is read at each step, so turning the object swings its line of travel about the
    // centre.
    if (m_MoveAlignedToRotation) d = (transform().rotation() * d).normalized();
    // With m_MaxDistance 3, a factor of 0.25 gives 0.25 * 2 * 3 - 3 = -1.5 along the direction.
    transform().setPosition(m_StartPosition + d * (a * 2.0f * m_MaxDistance - m_MaxDistance));
}
