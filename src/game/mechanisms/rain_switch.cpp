/*
 * Plays one particle system or stops a list of them, as ToOpen selects, and undoes the playing at
 * each level start.
 */
#include "game/mechanisms/rain_switch.h"

#include "engine/data/field_visitor.h"
#include "engine/particles/particle_system.h"

void RainSwitch::visitFields(qm::FieldVisitor& v) {
    v.field("manager", manager, "The rain it starts");
    v.field("ToOpen", ToOpen, "Starts manager (else stops closeManager)");
    v.field("closeManager", closeManager, "The rains a stopping switch stops");
}

void RainSwitch::Fire() {
    if (!ToOpen) {
        for (const qm::Ref<qm::ParticleSystem>& rain : closeManager)
            if (qm::ParticleSystem* r = rain.get()) r->stop();
        // Returns before SetTriggerOn(false), which is what keeps a stopping switch ready for the
        // next entry.
        return;
    }
    if (qm::ParticleSystem* rain = manager.get()) rain->play();
    SetTriggerOn(false);
}

void RainSwitch::ResetStart() {
    // Runs whichever way ToOpen is set. Stopping alone would leave the drops already in the air,
    // so they are cleared too.
    if (qm::ParticleSystem* rain = manager.get()) {
        rain->stop();
        rain->clear();
    }
    TriggerSwitch::ResetStart();
}
