#pragma once

#include "game/control/grounded_controller_ability_module.h"

// Dash: a one-step burst in the "Aim" direction on a "Dash" press, once per airborne
// period and with a cooldown.
class DashModule final : public GroundedControllerAbilityModule {
    QM_COMPONENT(DashModule)

public:
    float m_DashStrength = 0.0f;
    float m_DashCooldown = 0.0f;
    bool m_ResetDashsAfterTouchingWall = false;
    bool m_ResetDashsAfterTouchingEdge = false;
    // The dash replaces the velocity instead of adding to it.
    bool m_OverridePreviousSpeed = false;

    // The cooldown and once-per-airborne tests, and an aim past its threshold.
    bool CanStartDash();
    float GetLastDashTime() const { return m_LastDashTime; }
    bool HasDashedAndNotTouchedGroundYet() const { return m_HasDashedAndNotTouchedGroundYet; }

    void ResetState() override;
    bool IsApplicable() override;
    void StartModuleImpl() override;
    void FixedUpdateModule() override;
    void InactiveUpdateModule() override;

    void visitFields(qm::FieldVisitor& v) override;

private:
    // Still cooling down, or already dashed since the ground was last touched.
    bool IsDashSpent() const;

    float m_LastDashTime = 0.0f;
    bool m_HasDashedAndNotTouchedGroundYet = false;
};
