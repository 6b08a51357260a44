/*
 * Brings hits from kouHp and from particles into one path that either updates the crack picture or
 * breaks the wall. Breaking switches off the box and the visible part but not this component,
 * whose level start subscription restores the wall later.
 */
#include "game/mechanisms/hp_wall.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"

namespace {

constexpr float kBreakEffectLifetime = 1.0f;

}  // namespace

void hpWall::visitFields(qm::FieldVisitor& v) {
    v.field("hp", hp, "Hit points");
    v.field("sprite", sprite, "The wall's visible part");
    v.field("broke", broke, "Break effect template");
    v.field("cracks", cracks, "The renderer that shows the damage");
    v.field("crackSprites", crackSprites, "Sprites from intact to nearly broken");
}

void hpWall::onEnable() {
    m_LevelStart.Subscribe(*this, [this] { ResetStart(); });
    // Whatever hp is at enabling counts as full: resets return to it and the damage share is
    // measured against it.
    prevHp = hp;
    ShowDamage();
}

void hpWall::onDisable() { m_LevelStart.Unsubscribe(); }

void hpWall::kouHp() { Hit(); }

void hpWall::onParticleCollision(qm::GameObject& /*a_Emitter*/) { Hit(); }

void hpWall::Hit() {
    // A broken wall is out of the way of rays and particles; a late call changes nothing.
    if (m_Broken) return;
    --hp;
    if (hp <= 0)
        Break();
    else
        ShowDamage();
}

void hpWall::Break() {
    m_Broken = true;
    SetBoxOn(false);
    if (qm::GameObject* visible = sprite.get()) visible->setActive(false);
    if (const qm::GameObject* effect = broke.get()) {
        qm::GameObject& copy = world().instantiate(*effect, transform().position(), qm::Quat::identity());
        // Activated explicitly, so the template itself can be kept inactive.
        copy.setActive(true);
        world().destroy(copy, kBreakEffectLifetime);
    }
}

void hpWall::ResetStart() {
    m_Broken = false;
    SetBoxOn(true);
    if (qm::GameObject* visible = sprite.get()) visible->setActive(true);
    // Comes before ShowDamage, which would otherwise draw the cracks of the broken wall.
    hp = prevHp;
    ShowDamage();
}

void hpWall::SetBoxOn(bool a_On) {
    if (qm::BoxCollider* box = getComponent<qm::BoxCollider>()) box->setEnabled(a_On);
}

void hpWall::ShowDamage() {
    qm::SpriteRenderer* renderer = cracks.get();
    // A prevHp of 0 would divide by zero below, and a negative one would give clamp reversed
    // bounds.
    if (!renderer || crackSprites.empty() || prevHp <= 0) return;
    const int n = static_cast<int>(crackSprites.size());
    // The clamp treats hp above prevHp as no damage; long long keeps the product with n from
    // overflowing int.
    const long long lost = std::clamp(prevHp - hp, 0, prevHp);
    // With 1000 points and 4 sprites, 250 lost gives stage 1 and 999 gives 3; at 1000 the quotient
    // is 4, which min brings back to 3.
    const int stage = std::min(n - 1, static_cast<int>(lost * n / prevHp));
    renderer->setSprite(crackSprites[static_cast<std::size_t>(stage)]);
}
