#pragma once

#include "engine/core/ref.h"
#include "game/control/ability_module.h"

namespace qm {
class FieldVisitor;
}

// One entry of a character's ability list: the template the module is copied from. A slot
// without a template is skipped.
class AbilitySlot {
public:
    qm::Ref<AbilityModule> m_AbilityModuleTemplate;
    // Editor display state only.
    bool m_IsFoldingOut = false;

    void visitFields(qm::FieldVisitor& v);
};
