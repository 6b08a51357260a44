#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "game/mechanisms/trigger_switch.h"

namespace qm {
class ParticleSystem;
}

// Starts a rain once (`ToOpen`), or stops other rains every time it is entered (not
// `ToOpen`; live drops finish their fall). Every level start stops and clears the rain
// it starts.
class RainSwitch final : public TriggerSwitch {
    QM_COMPONENT(RainSwitch)

public:
    qm::Ref<qm::ParticleSystem> manager;
    bool ToOpen = true;
    std::vector<qm::Ref<qm::ParticleSystem>> closeManager;

    void visitFields(qm::FieldVisitor& v) override;

protected:
    void Fire() override;
    void ResetStart() override;
};
