#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {
class SpriteGlow;
}

// A sprite whose glow comes and goes in a timed cycle, each physics step while `autoStart`
// is set: rest `waitTime` seconds (phase 0), fade in by 0.01 of alpha a step (1), rest
// (2), fade out (3), and round again. A phase outside 0..3 stops it.
class HideMen final : public qm::Component {
    QM_COMPONENT(HideMen)

public:
    qm::Ref<qm::SpriteGlow> sprite;
    float waitTime = 0.0f;
    float tempTime = 0.0f;
    bool autoStart = false;
    int stage = 0;

    void visitFields(qm::FieldVisitor& v) override;
    void awake() override;
    void physicsStep() override;

private:
    void SetAlpha(float a_Alpha);
};
