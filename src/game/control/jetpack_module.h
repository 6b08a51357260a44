#pragma once

#include "game/control/grounded_controller_ability_module.h"

// Jetpack: thrusts the airborne character up while "Jump" is held, on a fuel supply that
// drains while thrusting and refills under the configured conditions. Air control, gravity
// and drag stay as in the default movement.
class JetpackModule final : public GroundedControllerAbilityModule {
    QM_COMPONENT(JetpackModule)

public:
    // Upward acceleration while thrusting.
    float m_JetpackForce = 0.0f;
    // Thrust never raises the vertical speed above this.
    float m_MaxUpwardsVelocity = 0.0f;
    // A lower vertical speed is raised to this at each thrust step.
    float m_MinUpwardsVelocity = 0.0f;
    bool m_UnlimitedFuel = false;
    float m_MaxFuel = 0.0f;
    // Per second of thrust.
    float m_FuelConsumptionRate = 0.0f;
    // Per second of refuelling.
    float m_FuelRegenerationRate = 0.0f;
    bool m_AlwaysRefuel = false;
    bool m_RefuelWhileTouchingGround = false;
    bool m_RefuelWhileTouchingWall = false;
    bool m_RefuelWhileTouchingEdge = false;
    bool m_AllowStartWhileMovingUpwards = false;

    float GetFuel() const { return m_Fuel; }
    // 1 with unlimited fuel, otherwise the tank's fill in [0, 1].
    float GetFuelAs01Factor() const;

    void ResetState() override;
    bool IsApplicable() override;
    void StartModuleImpl() override;
    void FixedUpdateModule() override;
    void InactiveUpdateModule() override;

    void visitFields(qm::FieldVisitor& v) override;

private:
    // Thrust added this step to a vertical speed, capped at the maximum upward speed.
    float ThrustFor(float a_VerticalSpeed) const;

    float m_Fuel = 0.0f;
};
