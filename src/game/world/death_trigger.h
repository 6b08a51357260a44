#pragma once

#include "engine/core/component.h"

// A trigger volume that kills the character when it enters (while its collisions are
// active). Every entering body is logged as "dead".
class DeathTrigger final : public qm::Component {
    QM_COMPONENT(DeathTrigger)

public:
    void onTriggerEnter(qm::Collider& a_Other) override;
};
