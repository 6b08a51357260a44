#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/levels/level_start_subscription.h"

namespace qm {
class SpriteRenderer;
}

// A breakable wall: every hit (a turret beam's frame through kouHp, or a particle hitting
// its box) takes one hit point; at 0 the box switches off, the visible part hides and the
// break effect plays, so rays and particles pass from then on. Its cracks show the damage
// on the way. Every level start stands it up again with its full hit points.
class hpWall final : public qm::Component {
    QM_COMPONENT(hpWall)

public:
    int hp = 1000;
    // The wall's visible part.
    qm::Ref<qm::GameObject> sprite;
    // hp when the wall was enabled.
    int prevHp = 1000;
    // Break effect template: a copy is made at the wall when it breaks, removed 1 s later.
    qm::Ref<qm::GameObject> broke;
    // Shows the damage: its sprite becomes crackSprites[i] once a share i / n of the hit
    // points is gone (n sprites; the first is the intact look, "" draws nothing).
    qm::Ref<qm::SpriteRenderer> cracks;
    std::vector<std::string> crackSprites;

    // Takes one hit point.
    void kouHp();
    bool IsBroken() const { return m_Broken; }

    void visitFields(qm::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onParticleCollision(qm::GameObject& a_Emitter) override;

private:
    void Hit();
    void Break();
    void ResetStart();
    void ShowDamage();
    void SetBoxOn(bool a_On);

    bool m_Broken = false;
    LevelStartSubscription m_LevelStart;
};
