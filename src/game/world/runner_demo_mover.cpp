/*
 * Records the position and autoStart on enable, then restores both, along with the curve time, at
 * each level start until disabled.
 */
#include "game/world/runner_demo_mover.h"

#include "engine/core/transform.h"
#include "engine/data/field_visitor.h"

void RunnerDemoMover::visitFields(qm::FieldVisitor& v) {
    visitMoverFields(v);
    v.field("m_StartTime", m_StartTime, "Curve time at which the mover begins, also at every level start");
}

void RunnerDemoMover::onEnable() {
    // Taken before subscribing, so a reset has saved values to restore.
    tempAutoStart = autoStart;
    m_Time = m_StartTime;
    m_StartPosition = transform().position();
    m_LevelStart.Subscribe(*this, [this] { ResetStart(); });
}

void RunnerDemoMover::onDisable() { m_LevelStart.Unsubscribe(); }

void RunnerDemoMover::ResetStart() {
    transform().setPosition(m_StartPosition);
    m_Time = m_StartTime;
    autoStart = tempAutoStart;
}
