#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {
class SpriteGlow;
}

class DeathCollision;

// A timed hazard: switches its DeathCollision harmless and deadly in a fixed cycle and
// fades the glow of its sprite in step. Phases (stage): 0 deadly and resting, 1 harmless
// and glowing up, 2 harmless and resting, 3 deadly and glowing down; the resting phases
// last waitTime seconds, the glowing ones 25 physics steps.
class DeathLine final : public qm::Component {
    QM_COMPONENT(DeathLine)

public:
    qm::Ref<qm::SpriteGlow> sprite;
    float waitTime = 1.0f;
    float tempTime = 0.0f;
    bool autoStart = true;
    int stage = 0;
    qm::Ref<DeathCollision> deadC;

    int executionOrder() const override;
    void visitFields(qm::FieldVisitor& v) override;
    void awake() override;
    void physicsStep() override;

private:
    // The glow value: the blue channel; writing sets green and blue.
    float GetGlow() const;
    void SetGlow(float a_Value);
    void NextStage(int a_Stage, float a_Now);
    void SetDeadly(bool a_Deadly);
};
