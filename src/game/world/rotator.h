#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

// Level geometry that turns about its own z axis at m_MovementSpeed degrees per second
// (positive carries +x towards +y), in the physics step. As a pendulum (zhongBai) it turns
// back once its rotation has passed 60 degrees either way.
class Rotator : public qm::Component {
    QM_COMPONENT(Rotator)

public:
    float m_MovementSpeed = 90.0f;
    bool zhongBai = false;
    // Only for drawing a guide line in an editor.
    qm::Ref<qm::GameObject> zhongbaiChild;

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void physicsStep() override;
};
