#pragma once

#include "engine/core/ref.h"
#include "game/mechanisms/trigger_switch.h"

class RunnerDemoPathMover;

// Drives a path mover. A start switch (`second` false) sends it on a fresh run from its
// level-start state, once until the next level start. A continue switch (`second` true)
// fires on every entry: it sends on a mover waiting at its stop node, or else makes a
// travelling mover wait when it next reaches node 0.
class ZhuiSwitch final : public TriggerSwitch {
    QM_COMPONENT(ZhuiSwitch)

public:
    // The object carrying the path mover.
    qm::Ref<qm::GameObject> objs;
    bool second = false;

    void visitFields(qm::FieldVisitor& v) override;

protected:
    void Fire() override;

private:
    RunnerDemoPathMover* PathMover() const;
};
