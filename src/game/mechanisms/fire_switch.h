#pragma once

#include "engine/core/ref.h"
#include "game/mechanisms/trigger_switch.h"

class FireManager;

// Starts a fireball row once; off until the next level start.
class FireSwitch final : public TriggerSwitch {
    QM_COMPONENT(FireSwitch)

public:
    qm::Ref<FireManager> manager;

    void visitFields(qm::FieldVisitor& v) override;

protected:
    void Fire() override;
};
