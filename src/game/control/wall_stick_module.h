/*
 * Declares a grounded-controller ability that keeps its wall state in one WallAttachment, which
 * callers can read but not change.
 */
#pragma once

#include "game/control/grounded_controller_ability_module.h"
#include "game/control/wall_attachment.h"

// Wall stick: cling motionless to a wall while pushing into it.
class WallStickModule final : public GroundedControllerAbilityModule {
    QM_COMPONENT(WallStickModule)

public:
    const WallAttachment& GetWall() const { return m_Wall; }

    void ResetState() override;
    bool IsApplicable() override;
    void StartModuleImpl() override;
    void EndModuleImpl() override;
    bool CanEnd() override;
    void FixedUpdateModule() override;
    void PlaceMovingColPoint() override;
    // The state name is "WallSlide" even though this ability holds the character still.
    std::string GetSpriteState() override { return "WallSlide"; }

private:
    // IsApplicable writes to it too, so it can change before the module starts.
    WallAttachment m_Wall;
};
