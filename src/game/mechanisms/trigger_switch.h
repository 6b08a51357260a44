#pragma once

#include "engine/core/component.h"
#include "game/levels/level_start_subscription.h"

namespace qm {
class Collider;
}

// What every trigger switch shares. A switch is an object with a trigger volume; when a
// body on the player layer enters it (any other body is ignored) the switch logs
// "switch: <object path>", plays the sound on its object if it has one, and does its own action, which mostly ends by switching the
// volume off. At every level start (OnLevelStart, while the switch is enabled) the volume
// is switched on again, so a puzzle can be replayed after a death.
class TriggerSwitch : public qm::Component {
public:
    // The trigger volume on this object is on.
    bool IsTriggerOn() const;

    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(qm::Collider& a_Other) override;

protected:
    // The switch's own action, for a body on the player layer.
    virtual void Fire() = 0;
    // At every level start; switches the trigger volume on.
    virtual void ResetStart();
    void SetTriggerOn(bool a_On);

private:
    qm::Collider* TriggerVolume() const;

    LevelStartSubscription m_LevelStart;
};
