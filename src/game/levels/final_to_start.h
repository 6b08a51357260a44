#pragma once

#include "engine/core/ref.h"
#include "game/levels/one_shot_player_trigger.h"

namespace qm {
class Transform;
}

// The trigger at the end of the last level: the character entering it starts the ending
// sequence towards `mubiao` (the level switcher's finalTostart), once.
class finalToStart final : public OneShotPlayerTrigger {
    QM_COMPONENT(finalToStart)

public:
    qm::Ref<qm::Transform> mubiao;

    void visitFields(qm::FieldVisitor& v) override;

protected:
    void Fire() override;
};
