/*
 * Passes a player entry on to the derived class's Fire and uses the volume's enabled state as the
 * record of whether the switch can still fire. A derived class that overrides onEnable or
 * ResetStart has to call the version here, or it loses the level start subscription or the
 * switching on.
 */
#include "game/mechanisms/trigger_switch.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "game/mechanisms/player_body.h"

qm::Collider* TriggerSwitch::TriggerVolume() const {
    for (qm::Collider* collider : gameObject().getComponents<qm::Collider>())
        if (collider->isTrigger) return collider;
    return nullptr;
}

bool TriggerSwitch::IsTriggerOn() const {
    const qm::Collider* volume = TriggerVolume();
    // An object without a trigger collider counts as switched off.
    return volume && volume->enabled();
}

void TriggerSwitch::SetTriggerOn(bool a_On) {
    if (qm::Collider* volume = TriggerVolume()) volume->setEnabled(a_On);
}

void TriggerSwitch::onEnable() {
    // The callback holds this object's pointer, so onDisable has to end the subscription.
    m_LevelStart.Subscribe(*this, [this] { ResetStart(); });
}

void TriggerSwitch::onDisable() { m_LevelStart.Unsubscribe(); }

void TriggerSwitch::onTriggerEnter(qm::Collider& a_Other) {
    if (!PlayerBody::IsPlayerBody(a_Other)) return;
    qm::Log::info("switch: " + gameObject().path());
    if (qm::AudioSource* click = getComponent<qm::AudioSource>()) click->play();
    Fire();
}

void TriggerSwitch::ResetStart() { SetTriggerOn(true); }
