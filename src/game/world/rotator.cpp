/*
 * Turns level geometry about z by speed times step time, and makes a pendulum by flipping the sign
 * of the speed.
 */
#include "game/world/rotator.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/field_visitor.h"
#include "game/collision/execution_order.h"

namespace {

// The quaternion's z component at a turn of 60 degrees about z.
constexpr float kPendulumLimit = 0.5f;

}  // namespace

int Rotator::executionOrder() const { return CollisionExecutionOrder::kLevelGeometry; }

void Rotator::visitFields(qm::FieldVisitor& v) {
    v.field("m_MovementSpeed", m_MovementSpeed, "Degrees per second about the own z axis; the sign gives the direction");
    v.field("zhongBai", zhongBai, "Pendulum: turn back past 60 degrees either way");
    v.field("zhongbaiChild", zhongbaiChild);
}

void Rotator::physicsStep() {
    if (zhongBai) {
        const float z = transform().rotation().z;
        // The speed's sign is tested too, so the flip happens only on the way out; otherwise a
        // step still past the limit would flip it back.
        if ((m_MovementSpeed > 0.0f && z > kPendulumLimit) || (m_MovementSpeed <= 0.0f && z < -kPendulumLimit))
            m_MovementSpeed = -m_MovementSpeed;
    }
    transform().rotate(qm::Vec3(0.0f, 0.0f, 1.0f), time().deltaTime() * m_MovementSpeed);
}
