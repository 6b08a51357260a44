#pragma once

#include "engine/data/layer_mask.h"
#include "game/control/climbable_grip.h"
#include "game/control/grounded_controller_ability_module.h"

class Net;

// Net climbing: snaps the character into a net and moves it freely in the net's plane with
// the stick, without gravity. It is held inside the net and leaves it only across an edge
// it may exit through; otherwise as the ladder climb.
class NetClimbModule final : public GroundedControllerAbilityModule {
    QM_COMPONENT(NetClimbModule)

public:
    // Radius of the net search around the character.
    float m_NetReachRadius = 0.0f;
    float m_Speed = 0.0f;
    qm::LayerMask m_NetMask;
    float m_NetClimbCoolDown = 0.0f;
    bool m_CanPassThroughOneWayPlatforms = false;
    bool m_CanExitTopOfNet = false;
    bool m_CanExitSidesOfNet = false;
    bool m_CanExitBottomOfNet = false;
    bool m_CanReleaseNetWithButton = false;
    bool m_CanJumpFromNet = false;
    float m_VerticalJumpVelocity = 0.0f;
    // At full sideways stick.
    float m_HorizontalJumpVelocity = 0.0f;
    bool m_UseNormalVerticalJumpVelocity = false;

    float GetLastNetClimbTime() const { return m_LastNetClimbTime; }

    void ResetState() override;
    bool IsApplicable() override;
    void StartModuleImpl() override;
    void EndModuleImpl() override;
    void FixedUpdateModule() override;
    void PlaceMovingColPoint() override;
    std::string GetSpriteState() override;

    void visitFields(qm::FieldVisitor& v) override;

private:
    Net* FindNet() const;
    void TryDisablingPlatforms();
    bool TryNetJump();
    // Keeps the character on the net unless it crossed an edge it may leave through.
    void HoldOnNet(const Net& a_Net);

    float m_LastNetClimbTime = 0.0f;
    ClimbableGrip m_Grip{*this};
};
