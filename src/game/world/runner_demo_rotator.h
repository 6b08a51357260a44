#pragma once

#include "engine/math/quat.h"
#include "game/levels/level_start_subscription.h"
#include "game/world/rotator.h"

// A Rotator that returns to the rotation it had when enabled at every level start (a
// pendulum keeps its current swing direction).
class RunnerDemoRotator final : public Rotator {
    QM_COMPONENT(RunnerDemoRotator)

public:
    qm::Quat m_StartRotation;

    void onEnable() override;
    void onDisable() override;

private:
    void ResetStart();

    LevelStartSubscription m_LevelStart;
};
