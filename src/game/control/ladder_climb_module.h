#pragma once

#include "engine/data/layer_mask.h"
#include "game/control/climbable_grip.h"
#include "game/control/grounded_controller_ability_module.h"

class Ladder;

// Ladder climbing: snaps the character onto a ladder and moves it up and down with the
// stick, without gravity. It can drop through a one-way platform onto the ladder, jump off,
// be let go with a button or sideways, and waits a cooldown before grabbing again.
class LadderClimbModule final : public GroundedControllerAbilityModule {
    QM_COMPONENT(LadderClimbModule)

public:
    // Radius of the ladder search around the character.
    float m_LadderReachRadius = 0.0f;
    float m_Speed = 0.0f;
    qm::LayerMask m_LadderMask;
    float m_LadderClimbCoolDown = 0.0f;
    bool m_CanPassThroughOneWayPlatforms = false;
    bool m_CanExitTopOfLadder = false;
    // Pressing left or right lets go.
    bool m_CanExitSidesOfLadder = false;
    bool m_CanExitBottomOfLadder = false;
    bool m_CanReleaseLadderWithButton = false;
    bool m_CanJumpFromLadder = false;
    float m_VerticalJumpVelocity = 0.0f;
    // At full sideways stick.
    float m_HorizontalJumpVelocity = 0.0f;
    bool m_UseNormalVerticalJumpVelocity = false;

    float GetLastLadderClimbTime() const { return m_LastLadderClimbTime; }

    void ResetState() override;
    bool IsApplicable() override;
    void StartModuleImpl() override;
    void EndModuleImpl() override;
    void FixedUpdateModule() override;
    void PlaceMovingColPoint() override;
    std::string GetSpriteState() override;

    void visitFields(qm::FieldVisitor& v) override;

private:
    Ladder* FindLadder() const;
    void TryDisablingPlatforms();
    bool TryLadderJump();
    // Puts the character back on the ladder past an end it may not leave through.
    void HoldOnLadder(const Ladder& a_Ladder);

    float m_LastLadderClimbTime = 0.0f;
    ClimbableGrip m_Grip{*this};
};
