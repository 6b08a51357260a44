/*
 * Mirrors the art once in awake if needed, then turns the object in physicsStep. The sign of
 * speed_rotation is read for mirroring only at creation, so changing it later reverses the spin
 * but not the art.
 */
#include "game/mechanisms/trap_controll.h"

#include "engine/core/transform.h"
#include "engine/data/field_visitor.h"
#include "game/collision/execution_order.h"

int TrapControll::executionOrder() const { return CollisionExecutionOrder::kLevelGeometry; }

void TrapControll::visitFields(qm::FieldVisitor& v) {
    v.field("rotationInStart", rotationInStart, "The trap turns");
    v.field("speed_rotation", speed_rotation, "Degrees per physics step about its own z axis");
}

void TrapControll::awake() {
    if (speed_rotation <= 0.0f) return;
    const qm::Vec3 s = transform().localScale();
    // Sets z to 1 instead of keeping it: a scale of (2, 3, 5) becomes (2, -3, 1).
    transform().setLocalScale({s.x, -s.y, 1.0f});
}

void TrapControll::physicsStep() {
    if (rotationInStart) transform().rotate(qm::Vec3(0.0f, 0.0f, 1.0f), speed_rotation, qm::Space::Self);
}
