#pragma once

#include "game/levels/level_start_subscription.h"
#include "game/world/balancer.h"

// A Balancer that starts from curve time m_StartTime when enabled and at every level start.
class RunnerDemoBalancer final : public Balancer {
    QM_COMPONENT(RunnerDemoBalancer)

public:
    float m_StartTime = 0.0f;

    void visitFields(qm::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

private:
    void ResetStart() { m_Time = m_StartTime; }

    LevelStartSubscription m_LevelStart;
};
