#pragma once

#include "game/control/grounded_controller_ability_module.h"

// Slide: a short capsule that coasts on its momentum with no input acceleration. It needs
// speed to start and stops when it has lost it; under a low ceiling it hands over to the
// crouch module.
class SlidingModule final : public GroundedControllerAbilityModule {
    QM_COMPONENT(SlidingModule)

public:
    // Capsule length while sliding.
    float m_SlideHeight = 0.0f;
    float m_SlideFriction = 0.0f;
    // Gravity, straight down, while sliding.
    float m_SlideGravity = 0.0f;
    float m_SpeedNeededToStart = 0.0f;
    float m_LowestPossibleSlideSpeed = 0.0f;

    bool IsApplicable() override;
    void StartModuleImpl() override;
    void EndModuleImpl() override;
    bool CanEnd() override;
    void FixedUpdateModule() override;

    void visitFields(qm::FieldVisitor& v) override;

private:
    void SetCapsuleLength(float a_Length);
};
