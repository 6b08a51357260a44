#pragma once

#include "engine/core/ref.h"
#include "game/control/grounded_animated_ability_module.h"

// Edge climb: pulls the character up over a ledge it touches while pushing towards the
// wall (or up): grab, rise along the capsule's axis until clear of the ledge, stand up,
// walk onto it. The path rides along with the ledge's object.
class EdgeClimbModule final : public GroundedAnimatedAbilityModule {
    QM_COMPONENT(EdgeClimbModule)

public:
    // Seconds of the upward move.
    float m_MoveUpTime = 0.0f;
    // Seconds of the move onto the ledge.
    float m_MoveSideTime = 0.0f;
    // Clearance of the capsule's lower sphere above the ledge at the top of the upward move.
    float m_MoveUpMargin = 0.0f;
    // How far the character moves onto the ledge.
    float m_MoveSideDistance = 0.0f;

    bool IsApplicable() override;
    void StartModuleImpl() override;
    void EndModuleImpl() override;
    void GeneratePath() override;
    std::string GetSpriteState() override;

    void visitFields(qm::FieldVisitor& v) override;

private:
    bool CanStartClimb();
    bool IsClimbGoingOn() const;
    // Pins the reference to the ledge's object at the grab point.
    void AttachReferenceToEdge();

    // Marks the grab point on the ledge's object for the length of one climb.
    qm::Ref<qm::GameObject> m_Marker;
};
