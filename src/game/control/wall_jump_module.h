#pragma once

#include "engine/math/vec2.h"
#include "game/control/grounded_controller_ability_module.h"

// Wall jump: a cached jump while touching a wall in the air jumps off it. It lasts one
// physics step.
class WallJumpModule final : public GroundedControllerAbilityModule {
    QM_COMPONENT(WallJumpModule)

public:
    float m_JumpVelocity = 0.0f;
    // 0 = along the base direction, 1 = along the wall normal.
    float m_JumpAlignedToWallFactor = 0.0f;
    // The base direction is the wall's up instead of world up.
    bool m_UseWallUpDirection = false;
    bool m_ResetVerticalSpeedIfFalling = false;
    float m_VerticalVelocityInheritanceFactor = 0.0f;
    float m_HorizontalVelocityInheritanceFactor = 0.0f;

    qm::Vec2 GetSideNormal() const { return m_SideNormal; }

    void ResetState() override;
    bool IsApplicable() override;
    void FixedUpdateModule() override;
    std::string GetSpriteState() override { return "JumpSide"; }

    void visitFields(qm::FieldVisitor& v) override;

private:
    qm::Vec2 m_SideNormal;
};
