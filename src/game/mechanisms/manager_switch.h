#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "game/mechanisms/trigger_switch.h"

class GlowManager;

// Starts light chains once; off until the next level start.
class ManagerSwitch final : public TriggerSwitch {
    QM_COMPONENT(ManagerSwitch)

public:
    std::vector<qm::Ref<GlowManager>> manager;

    void visitFields(qm::FieldVisitor& v) override;

protected:
    void Fire() override;
};
