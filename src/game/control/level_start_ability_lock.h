#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/control/ability_unlock_list.h"

class CharacterControllerBase;

// Sets which of a character's modules are available when the level starts. It starts after
// the controller's creation, so the modules exist by then.
class LevelStartAbilityLock final : public qm::Component {
    QM_COMPONENT(LevelStartAbilityLock)

public:
    AbilityUnlockList m_List;
    qm::Ref<CharacterControllerBase> m_Character;

    void visitFields(qm::FieldVisitor& v) override;
    void start() override;
};
