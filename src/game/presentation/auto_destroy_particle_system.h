#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {
class ParticleSystem;
}

// Removes a one-shot particle object once its particles are done, or after DestroyDelay
// seconds when that is not 0; with DestroyParent its parent object goes too.
class AutoDestroyParticleSystem : public qm::Component {
    QM_COMPONENT(AutoDestroyParticleSystem)

public:
    bool DestroyParent = false;
    float DestroyDelay = 0.0f;

    // The removal step; effects that must tidy up first override it.
    virtual void DestroyParticleSystem();

    void visitFields(qm::FieldVisitor& v) override;
    void start() override;
    void update() override;

private:
    qm::Ref<qm::ParticleSystem> _particleSystem;
    float _startTime = 0.0f;
    bool m_Destroyed = false;
};
