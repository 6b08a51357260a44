#pragma once

#include "game/levels/level_start_subscription.h"
#include "game/world/mover.h"

// A Mover that returns to the state it had when enabled at every level start: its centre,
// its curve time m_StartTime and its autoStart (so a mover a switch started stops again).
class RunnerDemoMover final : public Mover {
    QM_COMPONENT(RunnerDemoMover)

public:
    float m_StartTime = 0.0f;
    bool tempAutoStart = false;

    // Starts the mover (for scene events).
    void managerStart() { autoStart = true; }

    void visitFields(qm::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

private:
    void ResetStart();

    LevelStartSubscription m_LevelStart;
};
