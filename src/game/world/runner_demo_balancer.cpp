/*
 * Sets the curve time to m_StartTime on enable and again at each level start, until disabling ends
 * the level-start subscription.
 */
#include "game/world/runner_demo_balancer.h"

#include "engine/data/field_visitor.h"

void RunnerDemoBalancer::visitFields(qm::FieldVisitor& v) {
    visitBalancerFields(v);
    v.field("m_StartTime", m_StartTime, "Curve time at which the see-saw begins, also at every level start");
}

void RunnerDemoBalancer::onEnable() {
    m_Time = m_StartTime;
    m_LevelStart.Subscribe(*this, [this] { ResetStart(); });
}

void RunnerDemoBalancer::onDisable() { m_LevelStart.Unsubscribe(); }
