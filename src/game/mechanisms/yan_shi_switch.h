#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "game/mechanisms/trigger_switch.h"

class RunnerDemoMover;

// Starts every RunnerDemoMover on its own object and below it, once until the next level
// start. The movers are collected each time the switch is enabled.
class yanShiSwitch final : public TriggerSwitch {
    QM_COMPONENT(yanShiSwitch)

public:
    std::vector<qm::Ref<RunnerDemoMover>> manager;

    void onEnable() override;

protected:
    void Fire() override;
};
