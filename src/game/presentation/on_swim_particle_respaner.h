#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {
class ParticleSystem;
}
class GroundedCharacterController;

// Bubbles while the character is in water: m_EmissionCount every physics step the
// controller's inWater flag is set, from wherever the emitter sits.
class OnSwimParticleRespaner final : public qm::Component {
    QM_COMPONENT(OnSwimParticleRespaner)

public:
    qm::Ref<GroundedCharacterController> m_CharacterController;
    // Kept for data compatibility; not read.
    float m_Threshold = 0.0f;
    qm::Ref<qm::ParticleSystem> m_ParticleSystem;
    int m_EmissionCount = 0;

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void physicsStep() override;
};
