#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {
class ParticleSystem;
}
class ControlledCapsuleCollider;

// Dust where the character hits something hard: each physics step, every collision of the
// last move that took at least m_Threshold off the velocity bursts at its point, along its
// normal.
class OnCollisionParticleSpawner final : public qm::Component {
    QM_COMPONENT(OnCollisionParticleSpawner)

public:
    qm::Ref<ControlledCapsuleCollider> m_Collider;
    float m_Threshold = 0.0f;
    qm::Ref<qm::ParticleSystem> m_ParticleSystem;
    int m_EmissionCount = 0;

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void physicsStep() override;
};
