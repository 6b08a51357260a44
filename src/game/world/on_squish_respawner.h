#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class CapsuleVolumeIntegrity;

// Kills the character when its volume guard reports it crushed for longer than
// m_SquishTime without a break, or flattened at once.
class OnSquishRespawner final : public qm::Component {
    QM_COMPONENT(OnSquishRespawner)

public:
    qm::Ref<CapsuleVolumeIntegrity> m_VolumePreserver;
    float m_SquishTime = 0.1f;

    bool IsSquishing() const { return m_IsSquishing; }

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void physicsStep() override;

private:
    void Respawn(const char* a_Cause);

    float m_LastSquishTime = 0.0f;
    bool m_IsSquishing = false;
};
