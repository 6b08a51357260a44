#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class ControlledCapsuleCollider;

// Rumbles the gamepad when the character lands after falling at m_MinFallSpeed or faster.
class HardLandingRumble final : public qm::Component {
    QM_COMPONENT(HardLandingRumble)

public:
    qm::Ref<ControlledCapsuleCollider> m_Collider;
    // Downward speed (units per second) in the step before touching down.
    float m_MinFallSpeed = 20.0f;

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void onEnable() override;
    void physicsStep() override;

private:
    bool m_WasGrounded = true;
    float m_LastVerticalSpeed = 0.0f;
};
