/*
 * Polls each frame for two endings, the time limit and particles that no longer play, and sends
 * both through the virtual DestroyParticleSystem.
 */
#include "game/presentation/auto_destroy_particle_system.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/particles/particle_system.h"

void AutoDestroyParticleSystem::visitFields(qm::FieldVisitor& v) {
    v.field("DestroyParent", DestroyParent, "Remove the parent object as well");
    v.field("DestroyDelay", DestroyDelay, "Seconds after which the object goes anyway; 0: no limit");
}

void AutoDestroyParticleSystem::start() {
    _particleSystem = getComponent<qm::ParticleSystem>();
    if (DestroyDelay != 0.0f) _startTime = time().time();
}

void AutoDestroyParticleSystem::update() {
    // With a start time of 10 and a delay of 2, this fires on the first frame later than 12.
    if (DestroyDelay != 0.0f && time().time() - _startTime > DestroyDelay) DestroyParticleSystem();
    // An object without particles has nothing left to play.
    const qm::ParticleSystem* particles = _particleSystem.get();
    if (!particles || !particles->isPlaying()) DestroyParticleSystem();
}

void AutoDestroyParticleSystem::DestroyParticleSystem() {
    // Both checks in update can fire in one frame; the flag makes the second call harmless.
    if (m_Destroyed) return;
    m_Destroyed = true;
    if (qm::Transform* parent = transform().parent(); parent && DestroyParent) world().destroy(parent->gameObject());
    world().destroy(gameObject());
}
