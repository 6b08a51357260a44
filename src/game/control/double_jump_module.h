#pragma once

#include "game/control/grounded_controller_ability_module.h"

// Extra jumps in the air, refilled on landing (and optionally on wall or ledge contact).
// Within the grace time after leaving the ground the default jump is used instead.
class DoubleJumpModule final : public GroundedControllerAbilityModule {
    QM_COMPONENT(DoubleJumpModule)

public:
    // Use the controller's jump velocity instead of m_JumpVelocity.
    bool m_UseNormalJumpVelocity = false;
    float m_JumpVelocity = 0.0f;
    int m_AmountOfDoubleJumpsAllowed = 0;
    bool m_ResetDoubleJumpsAfterTouchingWall = false;
    bool m_ResetDoubleJumpsAfterTouchingEdge = false;

    int GetDoubleJumpsLeft() const { return m_DoubleJumpsLeft; }

    void ResetState() override;
    bool IsApplicable() override;
    void StartModuleImpl() override;
    void FixedUpdateModule() override;
    void InactiveUpdateModule() override;

    void visitFields(qm::FieldVisitor& v) override;

private:
    int m_DoubleJumpsLeft = 0;
};
