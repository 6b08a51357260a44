#pragma once

#include "engine/core/component.h"
#include "engine/math/animation_curve.h"

// A see-saw: each physics step the curve time runs on and the object's rotation is set
// outright to a tilt about the world z axis, the curve's factor mapped onto
// -m_MaxAngle..+m_MaxAngle degrees.
class Balancer : public qm::Component {
    QM_COMPONENT(Balancer)

public:
    float m_MovementSpeed = 1.0f;
    float m_MaxAngle = 15.0f;
    // Curve time to factor: 0 is -m_MaxAngle, 0.5 level, 1 +m_MaxAngle.
    qm::AnimationCurve m_RotationCurve;
    float m_Time = 0.0f;

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void physicsStep() override;

protected:
    void visitBalancerFields(qm::FieldVisitor& v);
};
