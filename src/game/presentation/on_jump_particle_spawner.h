#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {
class ParticleSystem;
}
class ControlledCapsuleCollider;
class GroundedCharacterController;

// A puff at every jump the controller starts: from the ground it stands on, from the wall
// it leaves (when two or more wall rays touch it), or else from under its feet.
class OnJumpParticleSpawner final : public qm::Component {
    QM_COMPONENT(OnJumpParticleSpawner)

public:
    qm::Ref<GroundedCharacterController> m_CharacterController;
    qm::Ref<ControlledCapsuleCollider> m_Collider;
    qm::Ref<qm::ParticleSystem> m_ParticleSystem;
    int m_EmissionCount = 0;

    void visitFields(qm::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    // Runs on the controller's OnJump.
    void OnJump();

private:
    qm::Ref<GroundedCharacterController> m_Subscribed;
    int m_SubscriptionId = 0;
};
