#pragma once

#include <vector>

#include "engine/math/color.h"
#include "game/mechanisms/shoo_t.h"

namespace qm {
class SpriteGlow;
}

// A laser turret that watches its line of fire. Each frame while `openAi` is set its watch
// ray looks along the direction of fire up to `distance`: the character coming into view
// of an idle turret starts the charge (warning glow, charge effect); `delay` seconds later
// it fires, even if the character has left meanwhile; once the ray no longer sees the
// character it keeps firing for `shootdelay` seconds with its normal glow, then switches
// the beam off and watches again. The beam itself is the ShooT beam, `distance` long.
//
// States: 0 idle, 1 charging, 2 firing, 3 after-fire. Level starts leave them alone.
class AiShoot final : public ShooT {
    QM_COMPONENT(AiShoot)

public:
    float distance = 30.0f;
    bool openAi = false;
    int state = 0;
    // The turret's glowing parts.
    std::vector<qm::Ref<qm::SpriteGlow>> sprites;
    // Charge effect template, made at the beam origin when the character is first seen.
    qm::Ref<qm::GameObject> particle;
    float delay = 1.0f;
    float tempTime = 0.0f;
    float shootdelay = 1.0f;
    float shoottempTime = 0.0f;
    // Warning and normal glow colours.
    qm::Color tempColor = qm::Color(1.0f, 0.2f, 0.1f, 1.0f);
    qm::Color saveColor = qm::Color(0.3f, 0.8f, 1.0f, 1.0f);
    // The glow shown: 1 normal (saveColor), 0 warning (tempColor).
    int color = 1;

    // One step of the watcher.
    void panduan();

    void visitFields(qm::FieldVisitor& v) override;
    void update() override;
    void lateUpdate() override;

private:
    void changeColor(int a);
    void SpawnChargeEffect();
};
