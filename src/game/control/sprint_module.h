#pragma once

#include "game/control/grounded_controller_ability_module.h"

// Sprint: a faster walk on the ground while the "Sprint" button is held.
class SprintModule final : public GroundedControllerAbilityModule {
    QM_COMPONENT(SprintModule)

public:
    float m_SprintAcceleration = 0.0f;
    float m_MaxSprintSpeed = 0.0f;
    float m_SprintBrakeDeceleration = 0.0f;
    float m_SprintFriction = 0.0f;

    bool IsApplicable() override;
    void FixedUpdateModule() override;
    std::string GetSpriteState() override;

    void visitFields(qm::FieldVisitor& v) override;
};
