/*
 * Polls the volume guard at each physics step, times an unbroken crush and passes either kind of
 * death to the level switcher. m_IsSquishing tells whether a crush is being timed and
 * m_LastSquishTime when it began.
 */
#include "game/world/on_squish_respawner.h"

#include "engine/core/time.h"
#include "engine/data/field_visitor.h"
#include "engine/log/log.h"
#include "game/collision/capsule_volume_integrity.h"
#include "game/collision/execution_order.h"
#include "game/collision/step_time.h"
#include "game/levels/in_scene_level_switcher.h"

int OnSquishRespawner::executionOrder() const { return CollisionExecutionOrder::kSquishRespawner; }

void OnSquishRespawner::visitFields(qm::FieldVisitor& v) {
    v.field("m_VolumePreserver", m_VolumePreserver, "The character's volume guard");
    v.field("m_SquishTime", m_SquishTime, "Seconds the character may stay crushed before it dies");
}

void OnSquishRespawner::physicsStep() {
    CapsuleVolumeIntegrity* guard = m_VolumePreserver.get();
    if (!guard) return;
    const float now = time().time();
    if (guard->IsBeingSquished()) {
        // The time is taken at the first crushed step alone; renewing it at each step would keep
        // the elapsed time at zero.
        if (!m_IsSquishing) m_LastSquishTime = now;
        m_IsSquishing = true;
        if (StepTime::ElapsedBeyond(now - m_LastSquishTime, m_SquishTime)) {
            Respawn("squish");
            // Returning here keeps the flattened test from reporting a second death in the same
            // step.
            return;
        }
    } else {
        // One uncrushed step is enough to make the next crush count from zero.
        m_IsSquishing = false;
    }
    if (guard->isBian()) Respawn("flattened");
}

void OnSquishRespawner::Respawn(const char* a_Cause) {
    InSceneLevelSwitcher* switcher = InSceneLevelSwitcher::Get(world());
    // Nothing is reset on this path, so a crush that goes on is tried again at the next step.
    if (!switcher) {
        qm::Log::warning("被压瘪了");
        return;
    }
    m_IsSquishing = false;
    CapsuleVolumeIntegrity* guard = m_VolumePreserver.get();
    switcher->Die(a_Cause, guard ? &guard->gameObject() : &gameObject());
    if (guard) {
        guard->setHengbian(false);
        guard->setbian(false);
    }
}
