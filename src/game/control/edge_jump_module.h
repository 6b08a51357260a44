#pragma once

#include "engine/math/vec3.h"
#include "game/control/grounded_controller_ability_module.h"

// Edge jump: a cached jump at a ledge places the character over it and hops it up. It
// lasts one physics step.
class EdgeJumpModule final : public GroundedControllerAbilityModule {
    QM_COMPONENT(EdgeJumpModule)

public:
    // Jump speed along the ledge's up direction.
    float m_JumpVelocity = 0.0f;

    qm::Vec3 GetProposedNewPosition() const { return m_ProposedNewPosition; }

    void ResetState() override;
    bool IsApplicable() override;
    void StartModuleImpl() override;
    void FixedUpdateModule() override;
    std::string GetSpriteState() override { return "LedgeHang"; }

    void visitFields(qm::FieldVisitor& v) override;

private:
    qm::Vec3 m_ProposedNewPosition;
};
