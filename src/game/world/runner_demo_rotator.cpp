/*
 * Saves the rotation on enable and puts it back at each level start for as long as it stays
 * enabled.
 */
#include "game/world/runner_demo_rotator.h"

#include "engine/core/transform.h"

void RunnerDemoRotator::onEnable() {
    m_StartRotation = transform().rotation();
    m_LevelStart.Subscribe(*this, [this] { ResetStart(); });
}

void RunnerDemoRotator::onDisable() { m_LevelStart.Unsubscribe(); }

void RunnerDemoRotator::ResetStart() { transform().setRotation(m_StartRotation); }
