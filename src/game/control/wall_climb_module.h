#pragma once

#include "game/control/grounded_controller_ability_module.h"
#include "game/control/wall_attachment.h"

// Wall climb: up and down a wall with the stick; the character hangs still otherwise and
// gravity does not act.
class WallClimbModule final : public GroundedControllerAbilityModule {
    QM_COMPONENT(WallClimbModule)

public:
    // Climbing speed at full stick.
    float m_Speed = 0.0f;

    const WallAttachment& GetWall() const { return m_Wall; }

    void ResetState() override;
    bool IsApplicable() override;
    void StartModuleImpl() override;
    void EndModuleImpl() override;
    bool CanEnd() override;
    void FixedUpdateModule() override;
    void PlaceMovingColPoint() override;
    std::string GetSpriteState() override;

    void visitFields(qm::FieldVisitor& v) override;

private:
    WallAttachment m_Wall;
};
