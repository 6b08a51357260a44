#pragma once

#include "engine/core/component.h"
#include "game/control/ability_unlock_list.h"

// A trigger volume that locks and unlocks a character's modules when the character enters
// it; optionally it fires once and then switches its own object off. Bodies without an
// ability manager are ignored.
class AbilityUnlockTrigger final : public qm::Component {
    QM_COMPONENT(AbilityUnlockTrigger)

public:
    AbilityUnlockList m_List;
    bool m_DisableAfterTriggering = false;

    void visitFields(qm::FieldVisitor& v) override;
    void onTriggerEnter(qm::Collider& a_Other) override;
};
