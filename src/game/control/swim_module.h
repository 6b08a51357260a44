#pragma once

#include "engine/data/layer_mask.h"
#include "game/control/grounded_controller_ability_module.h"

// Swim: free movement in every direction inside water volumes, with its own gravity,
// friction and braking. Leaving the water while pushing out raises the speed to a minimum
// so that the character can get out.
class SwimModule final : public GroundedControllerAbilityModule {
    QM_COMPONENT(SwimModule)

public:
    // Layers of water volumes.
    qm::LayerMask m_WaterLayer;
    // Radius of the water test around the character.
    float m_SwimRadius = 0.0f;
    float m_Gravity = 0.0f;
    float m_Acceleration = 0.0f;
    float m_MaxSpeed = 0.0f;
    // Braking when the input does not push along the motion.
    float m_Deceleration = 0.0f;
    float m_Friction = 0.0f;
    // Minimum speed when leaving the water in the input direction.
    float m_MinExitVel = 0.0f;

    bool IsApplicable() override;
    void FixedUpdateModule() override;
    void EndModuleImpl() override;
    std::string GetSpriteState() override;

    void visitFields(qm::FieldVisitor& v) override;

private:
    // Removes up to a_Force x dt of the speed, never reversing it.
    qm::Vec2 Brake(qm::Vec2 a_Velocity, float a_Force) const;
};
