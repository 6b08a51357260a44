#pragma once

#include "game/control/grounded_controller_ability_module.h"
#include "game/control/wall_attachment.h"

// Wall run: on touching a wall in the air, a boost up along it and reduced gravity until
// the run slows down. Optionally only one run per wall contact.
class WallRunModule final : public GroundedControllerAbilityModule {
    QM_COMPONENT(WallRunModule)

public:
    // Gravity along the wall while running.
    float m_WallRunGravity = 0.0f;
    // Speed added along the wall's up at the start.
    float m_WallRunForce = 0.0f;
    bool m_DisableWhenBelowVelocity = false;
    float m_MinimumUpVelocityOnStart = 0.0f;
    bool m_AllowOnlyWhenJustTouchingWall = false;
    // The start boost replaces the velocity instead of adding to it.
    bool m_ResetVelocityOnStart = false;
    bool m_ApplyDrag = false;

    const WallAttachment& GetWall() const { return m_Wall; }
    bool IsAlreadyTouchingWall() const { return m_IsAlreadyTouchingWall; }

    void ResetState() override;
    bool IsApplicable() override;
    void StartModuleImpl() override;
    void EndModuleImpl() override;
    bool CanEnd() override;
    void FixedUpdateModule() override;
    void PlaceMovingColPoint() override;

    void visitFields(qm::FieldVisitor& v) override;

private:
    // The one-run-per-contact rule; false when the run may not start.
    bool PassesFirstContactRule(ControlledCapsuleCollider& a_Collider);

    WallAttachment m_Wall;
    bool m_IsAlreadyTouchingWall = false;
};
