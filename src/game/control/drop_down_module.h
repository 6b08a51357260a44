#pragma once

#include "game/control/grounded_controller_ability_module.h"

// Drop-down: jump while holding down on a one-way platform to fall through it.
class DropDownModule final : public GroundedControllerAbilityModule {
    QM_COMPONENT(DropDownModule)

public:
    // Downward speed added when dropping.
    float m_JumpDownVelocity = 0.0f;

    bool IsApplicable() override;
    void StartModuleImpl() override;
    void FixedUpdateModule() override;

    void visitFields(qm::FieldVisitor& v) override;
};
