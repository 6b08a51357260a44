#pragma once

#include "game/control/grounded_controller_ability_module.h"

// Ledge hang: holds the character still from a ledge beside its head, pressed against the
// wall under it. Down or crouch lets go; each end starts a cooldown before hanging again.
class LedgeHangModule final : public GroundedControllerAbilityModule {
    QM_COMPONENT(LedgeHangModule)

public:
    // No hang while rising.
    bool m_DisableWhenGoingUpwards = false;
    // Seconds before hanging again.
    float m_LedgeHangCoolDown = 0.0f;

    float GetLastLedgeHangTime() const { return m_LastLedgeHangTime; }

    void ResetState() override;
    bool IsApplicable() override;
    void StartModuleImpl() override;
    void EndModuleImpl() override;
    void FixedUpdateModule() override;
    void PlaceMovingColPoint() override;
    std::string GetSpriteState() override;

    void visitFields(qm::FieldVisitor& v) override;

private:
    // The head at the ledge's proposed hanging place, the capsule along the wall.
    void HangFromEdge(ControlledCapsuleCollider& a_Collider) const;

    float m_LastLedgeHangTime = 0.0f;
};
