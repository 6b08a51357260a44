#pragma once

#include "engine/core/component.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vec3.h"

// Level geometry that oscillates along a straight line: each physics step the curve time
// runs on and the object is set (never moved by increments) to its centre plus the
// direction times the curve's factor mapped onto -m_MaxDistance..+m_MaxDistance. Only
// moves while autoStart is set. The character rides along through the moving-platform
// solver, which is why the pose is only ever written in the physics step.
class Mover : public qm::Component {
    QM_COMPONENT(Mover)

public:
    float m_MovementSpeed = 1.0f;
    float m_MaxDistance = 1.0f;
    qm::Vec3 m_Direction{1.0f, 0.0f, 0.0f};
    // Curve time to factor: 0 is -m_MaxDistance, 0.5 the centre, 1 +m_MaxDistance.
    qm::AnimationCurve m_MoveCurve;
    bool m_MoveAlignedToRotation = false;
    // Hold the last key's value after the last key instead of the curve's own wrapping.
    bool m_StopByEnd = false;
    float m_Time = 0.0f;
    qm::Vec3 m_StartPosition;
    bool autoStart = false;

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void awake() override;
    void physicsStep() override;

protected:
    void visitMoverFields(qm::FieldVisitor& v);
};
