/*
 * Looks up the ControlledCollider on its own object in each physics step and moves it by the
 * configured velocity, doing nothing when there is none.
 */
#include "game/collision/debug_velocity_driver.h"

#include "engine/data/field_visitor.h"
#include "game/collision/controlled_collider.h"
#include "game/collision/execution_order.h"

int DebugVelocityDriver::executionOrder() const { return CollisionExecutionOrder::kCharacterController; }

void DebugVelocityDriver::visitFields(qm::FieldVisitor& v) {
    v.field("velocity", velocity, "Velocity the collider on this object is moved with every physics step");
}

void DebugVelocityDriver::physicsStep() {
    ControlledCollider* collider = getComponent<ControlledCollider>();
    if (!collider) return;
    // The refresh comes first so that the move starts from the contacts at the body's present
    // pose.
    collider->UpdateContextInfo();
    collider->UpdateWithVelocity(velocity);
}
