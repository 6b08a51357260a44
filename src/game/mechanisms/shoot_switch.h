#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "game/mechanisms/trigger_switch.h"

class ShooT;

// Switches a turret on (`ToOpen`) or a set of turrets off, once until the next level
// start. Every level start also switches off the turrets of `closeManager`.
class ShootSwitch final : public TriggerSwitch {
    QM_COMPONENT(ShootSwitch)

public:
    qm::Ref<ShooT> manager;
    bool ToOpen = true;
    std::vector<qm::Ref<ShooT>> closeManager;

    void visitFields(qm::FieldVisitor& v) override;

protected:
    void Fire() override;
    void ResetStart() override;

private:
    void CloseAll();
};
