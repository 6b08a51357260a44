#pragma once

#include "game/control/grounded_controller_ability_module.h"

// Crouch: a short capsule and a slow walk. It starts from the "Crouch" button or once
// "Move" has pointed down for a moment, and it keeps a character that has no room to stand
// up crouched.
class CrouchingModule final : public GroundedControllerAbilityModule {
    QM_COMPONENT(CrouchingModule)

public:
    // Capsule length while crouched.
    float m_CrouchHeight = 0.0f;
    float m_CrouchAcceleration = 0.0f;
    float m_MaxCrouchSpeed = 0.0f;
    float m_CrouchBrakeDeceleration = 0.0f;
    float m_CrouchFriction = 0.0f;
    // How long "Move" must point down before crouching starts.
    float crouchTime = 0.1f;
    // Accumulated down time; advances on every evaluation of IsApplicable.
    float crouchTempTime = 0.0f;

    bool IsApplicable() override;
    void StartModuleImpl() override;
    void EndModuleImpl() override;
    bool CanEnd() override;
    void FixedUpdateModule() override;
    std::string GetSpriteState() override;

    void visitFields(qm::FieldVisitor& v) override;
};
