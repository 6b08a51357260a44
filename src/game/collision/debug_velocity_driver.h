#pragma once

#include "engine/core/component.h"
#include "engine/math/vec2.h"

// Level debugging and scenario tests: drives the collider on its object with a fixed
// velocity, refreshing the context and moving once per physics step in the character
// controller's slot. The headless input script changes the velocity with
// {"frame": n, "driver": [vx, vy]}.
class DebugVelocityDriver final : public qm::Component {
    QM_COMPONENT(DebugVelocityDriver)

public:
    qm::Vec2 velocity;

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void physicsStep() override;
};
