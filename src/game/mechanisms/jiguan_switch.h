#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "game/mechanisms/trigger_switch.h"

// Starts the movers among its own children (those carrying a RunnerDemoMover; the others
// are skipped). With `once` it fires a single time until the next level start; without,
// it fires on every entry (starting a running mover changes nothing).
class JiguanSwitch final : public TriggerSwitch {
    QM_COMPONENT(JiguanSwitch)

public:
    bool once = true;
    // The switch object's direct children, collected at creation.
    std::vector<qm::Ref<qm::GameObject>> objs;

    void visitFields(qm::FieldVisitor& v) override;
    void awake() override;

protected:
    void Fire() override;
};
