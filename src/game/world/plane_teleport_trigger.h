#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class CharacterControllerBase;

// A trigger in which a new press of "TeleportEnter" puts the character at m_Goal.
class PlaneTeleportTrigger final : public qm::Component {
    QM_COMPONENT(PlaneTeleportTrigger)

public:
    qm::Ref<qm::Transform> m_Goal;
    bool m_ResetVelocityAfterTeleport = true;
    qm::Ref<CharacterControllerBase> m_Character;

    void visitFields(qm::FieldVisitor& v) override;
    void awake() override;
    void onTriggerEnter(qm::Collider& a_Other) override;
    void onTriggerStay(qm::Collider& a_Other) override;

private:
    void TryTeleport(qm::Collider& a_Other);
};
