#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {
class ParticleSystem;
}
class ControlledCapsuleCollider;

// Dust kicked up by running: each physics step on the ground at an along-ground speed of at
// least m_LowThreshold, a few particles at the ground point; more from m_HighThreshold up.
class OnRunParticleSpawner final : public qm::Component {
    QM_COMPONENT(OnRunParticleSpawner)

public:
    qm::Ref<ControlledCapsuleCollider> m_Collider;
    float m_LowThreshold = 0.0f;
    float m_HighThreshold = 0.0f;
    qm::Ref<qm::ParticleSystem> m_ParticleSystem;
    int m_LowEmissionCount = 0;
    int m_HighEmissionCount = 0;

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void physicsStep() override;
};
