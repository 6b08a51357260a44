#pragma once

#include "engine/core/component.h"

// A trigger volume that acts once, when a body on the player layer (physics layer 31)
// enters it: it runs Fire() and switches its own box collider off. Bodies on other layers
// pass through unnoticed.
class OneShotPlayerTrigger : public qm::Component {
public:
    static constexpr int kPlayerLayer = 31;

    void onTriggerEnter(qm::Collider& a_Other) override;

protected:
    virtual void Fire() = 0;
};
