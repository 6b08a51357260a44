#pragma once

#include "engine/core/component.h"

// A spinning trap: each physics step while `rotationInStart` is set it turns by
// `speed_rotation` degrees about its own z axis (never scaled by time). One that turns the
// positive way is mirrored vertically at creation, so the same art spins either way.
class TrapControll final : public qm::Component {
    QM_COMPONENT(TrapControll)

public:
    bool rotationInStart = true;
    float speed_rotation = -5.0f;

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void awake() override;
    void physicsStep() override;
};
