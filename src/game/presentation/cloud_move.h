#pragma once

#include "engine/core/component.h"

// A drifting cloud: each physics step it moves `one` world units to the left.
class cloudMove final : public qm::Component {
    QM_COMPONENT(cloudMove)

public:
    float one = 0.01f;

    void visitFields(qm::FieldVisitor& v) override;
    void physicsStep() override;
};
