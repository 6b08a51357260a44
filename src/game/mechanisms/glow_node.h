#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {
class SpriteGlow;
}

// One light of a light chain. Once turned on it fades its glows in by `changeSpeed` of
// alpha per frame, holds full glow for `waitTime` seconds, fades out the same way and
// reports that it has finished (`changing` 3); its manager then lights the next one. All
// the node's glows share the first one's colour; only the alpha changes.
class GlowNode final : public qm::Component {
    QM_COMPONENT(GlowNode)

public:
    // Every glow effect on the node and below it, collected at each reset.
    std::vector<qm::Ref<qm::SpriteGlow>> sprite;
    // 0 waiting to be lit, 1 running its cycle, 3 finished.
    int changing = 0;
    // Within the cycle: 0 fading in, 1 holding, 2 fading out, 3 done.
    int stage = 0;
    float waitTime = 0.0f;
    float changeSpeed = 0.01f;
    float tempTime = 0.0f;

    void TurnOn();
    int getChanging() const { return changing; }
    // Collects the glows and darkens them; the node waits to be lit again.
    void ResetStart();

    void visitFields(qm::FieldVisitor& v) override;
    void update() override;

private:
    float Alpha() const;
    void WriteAlpha(float a_Alpha);
};
