#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {
class AnimationPlayer;
}

// Level geometry moved by an authored animation: the animation player on the same object
// is advanced once per physics step, never per frame, so the character riding it sees
// whole-step displacements.
class AnimatedMover final : public qm::Component {
    QM_COMPONENT(AnimatedMover)

public:
    qm::Ref<qm::AnimationPlayer> m_Animator;

    int executionOrder() const override;
    void awake() override;
    void physicsStep() override;
};
