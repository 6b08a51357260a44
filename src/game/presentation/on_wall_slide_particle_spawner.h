#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {
class ParticleSystem;
}
class ControlledCapsuleCollider;

// Dust scraped off a wall: each physics step while at least two wall rays touch the
// character and it moves along the wall at m_Threshold or more, particles at the side
// point along the wall's normal.
class OnWallSlideParticleSpawner final : public qm::Component {
    QM_COMPONENT(OnWallSlideParticleSpawner)

public:
    qm::Ref<ControlledCapsuleCollider> m_Collider;
    float m_Threshold = 0.0f;
    qm::Ref<qm::ParticleSystem> m_ParticleSystem;
    int m_EmissionCount = 0;

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void physicsStep() override;
};
