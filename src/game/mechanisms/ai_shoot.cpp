/*
 * Drives a turret's beam from a line-of-sight test. update() runs panduan(), which moves through
 * idle, charging, firing and after-fire and sets openshoot, while lateUpdate() draws the beam.
 * tempTime marks the start of the charge and shoottempTime the loss of sight.
 */
#include "game/mechanisms/ai_shoot.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_glow.h"
#include "game/collision/step_time.h"
#include "game/mechanisms/player_body.h"

namespace {

constexpr float kChargeEffectLifetime = 0.4f;

}  // namespace

void AiShoot::visitFields(qm::FieldVisitor& v) {
    visitBeamFields(v);
    v.field("distance", distance, "Reach of the watch ray and of the beam");
    v.field("openAi", openAi, "The watcher runs");
    v.field("state", state, "0 idle, 1 charging, 2 firing, 3 after-fire");
    v.field("sprites", sprites, "The turret's glowing parts");
    v.field("particle", particle, "Charge effect template");
    v.field("delay", delay, "Seconds of charge before firing");
    v.field("shootdelay", shootdelay, "Seconds the beam stays on after the character has left the line of fire");
    v.field("tempColor", tempColor, "Warning glow colour");
    v.field("saveColor", saveColor, "Normal glow colour");
    v.field("color", color);
}

void AiShoot::update() {
    if (openAi) panduan();
}

void AiShoot::lateUpdate() { DrawBeam(distance, distance); }

void AiShoot::panduan() {
    const float now = time().time();
    // The ray comes first because hit is read only after it has struck something.
    const bool seen = CastRay(distance) && PlayerBody::IsOnPlayerLayer(hit.collider->gameObject());
    // Sight matters in states 0 and 2 only: a charge runs on when the character leaves, and a
    // return during state 3 waits until the turret is idle again.
    if (seen && state == 0) {
        state = 1;
        tempTime = now;
        if (color == 1) changeColor(0);
        SpawnChargeEffect();
    } else if (!seen && state == 2) {
        shoottempTime = now;
        state = 3;
        if (color == 0) changeColor(1);
    }
    // With delay 1.0, a character seen at 5.0 is fired at from about 6.0. If it has left by then,
    // the next call goes on to state 3 and the beam still lasts for shootdelay.
    if (state == 1 && StepTime::ElapsedBeyond(now - tempTime, delay)) {
        state = 2;
        openshoot = true;
    } else if (state == 3 && StepTime::ElapsedBeyond(now - shoottempTime, shootdelay)) {
        openshoot = false;
        state = 0;
    }
}

void AiShoot::changeColor(int a) {
    for (const qm::Ref<qm::SpriteGlow>& glow : sprites)
        if (qm::SpriteGlow* g = glow.get()) g->setGlowColor(a == 1 ? saveColor : tempColor);
    color = a;
}

void AiShoot::SpawnChargeEffect() {
    const qm::GameObject* effect = particle.get();
    if (!effect) return;
    qm::GameObject& copy = world().instantiate(*effect, BeamOrigin(), qm::Quat::identity(), &transform());
    copy.setActive(true);
    // The copy is removed after 0.4 seconds, so repeated charges do not pile up effects under the
    // turret.
    world().destroy(copy, kChargeEffectLifetime);
}
