#pragma once

#include "game/control/grounded_controller_ability_module.h"
#include "game/control/wall_attachment.h"

// Wall slide: a slow, friction-damped slide down a wall, with an escape push away from it
// from the stick. Near the floor it lets go so the character is not held in the corner.
class WallSlidingModule final : public GroundedControllerAbilityModule {
    QM_COMPONENT(WallSlidingModule)

public:
    // Friction deceleration along the wall.
    float m_SlideFriction = 0.0f;
    // Gravity along the wall.
    float m_SlideGravity = 0.0f;
    bool m_ApplyFrictionIfGoingUpwards = false;
    // Extra probe length below the capsule for the corner test.
    float m_EscapeCornerRaycastDistance = 0.0f;
    // Acceleration away from the wall from input pointing away.
    float m_EscapeVelocity = 0.0f;
    // The controller's jump cut keeps working while sliding.
    bool m_HonorJumpCut = false;
    // Do not scale gravity by the wall's steepness.
    bool m_UseSameGravityForAllSlopes = false;

    const WallAttachment& GetWall() const { return m_Wall; }
    // Friction along the wall for a velocity: never reverses the motion along it.
    qm::Vec2 GetFrictionAlongWall(qm::Vec2 a_Velocity) const;

    void ResetState() override;
    bool IsApplicable() override;
    void StartModuleImpl() override;
    void EndModuleImpl() override;
    bool CanEnd() override;
    void FixedUpdateModule() override;
    void PlaceMovingColPoint() override;

    void visitFields(qm::FieldVisitor& v) override;

private:
    // Is there floor within reach below the capsule along the wall?
    bool IsNearFloor(ControlledCapsuleCollider& a_Collider) const;

    WallAttachment m_Wall;
};
