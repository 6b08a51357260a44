#pragma once

#include <optional>

#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "game/collision/capsule_movement_path.h"
#include "game/collision/moving_col_point.h"
#include "game/control/grounded_controller_ability_module.h"

// Base of the modules that play a precomputed path of capsule poses over time instead of
// moving by velocity, optionally riding along with a moving reference (the path moves and
// turns with it). A blocked pose interrupts the path: the module then stops applying and
// leaves the character where it is.
class GroundedAnimatedAbilityModule : public GroundedControllerAbilityModule {
public:
    static constexpr const char* kTypeName = "GroundedAnimatedAbilityModule";

    void ResetState() override;
    void StartModuleImpl() override;
    void EndModuleImpl() override;
    void FixedUpdateModule() override;
    // Builds m_Path from the current pose; empty here.
    virtual void GeneratePath() {}

    const CapsuleMovementPath& GetPath() const { return m_Path; }
    bool WasInterrupted() const { return m_WasInterrupted; }
    float GetStartTime() const { return m_StartTime; }

protected:
    // The reference's object, or none when there is no live reference.
    qm::Transform* GetReferenceTransform() const;
    // Set by the concrete module; created on first use.
    MovingColPoint& GetOrCreateReferencePoint();

    CapsuleMovementPath m_Path;
    float m_StartTime = 0.0f;
    float m_TransitionStartTime = 0.0f;
    bool m_WasInterrupted = false;
    std::optional<MovingColPoint> m_ReferencePoint;

private:
    // How the reference moved and turned since it was last recorded.
    qm::Vec3 ReferenceShift() const;
    qm::Quat ReferenceTurn() const;
    // Carries the capsule with the reference; false when the carried pose is blocked.
    bool FollowReference();
    // Passes every node whose time is up; false when one of them is blocked.
    bool AdvancePassedNodes(float& io_Elapsed);
};
