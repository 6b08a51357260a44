/*
 * Works as a latch: onTriggerEnter() presses the button once, and anxia then blocks further hits
 * until ResetStart() undoes the press. onEnable() records the rest place and the glows before it
 * subscribes to the level start, because ResetStart() relies on both.
 */
#include "game/mechanisms/button_collison.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/field_visitor.h"
#include "engine/log/log.h"
#include "engine/math/color.h"
#include "engine/render/sprite_glow.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/world/hazard_contact.h"

namespace {

// The character must be faster than this.
constexpr float kPressSpeed = 7.0f;
const qm::Vec3 kPressOffset{0.4f, 0.0f, 0.0f};
constexpr float kTurnDegrees = -90.0f;
const qm::Vec3 kRestAngles{0.0f, 0.0f, 90.0f};
const qm::Color kPressedGreen{0.0f, 1.0f, 0.0f, 1.0f};
const qm::Color kWaitingYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

}  // namespace

void buttonCollison::visitFields(qm::FieldVisitor& v) {
    v.field("ControlObject", ControlObject, "The object the button turns");
}

void buttonCollison::onEnable() {
    prePos = transform().position();
    // Emptied first, or each new enabling would add the same glows again.
    colors.clear();
    for (qm::SpriteGlow* glow : gameObject().getComponentsInChildren<qm::SpriteGlow>()) colors.emplace_back(glow);
    m_LevelStart.Subscribe(*this, [this] { ResetStart(); });
    // Applies the rest state at once, without waiting for the next level start.
    ResetStart();
}

void buttonCollison::onDisable() { m_LevelStart.Unsubscribe(); }

void buttonCollison::onTriggerEnter(qm::Collider& a_Other) {
    const ControlledCapsuleCollider* character = HazardContact::CharacterOf(&a_Other);
    if (!character || anxia || !character->AreCollisionsActive()) return;
    // Total speed counts, whatever its direction: (5, 5) has length 7.07 and presses, while
    // exactly 7 does not.
    if (character->GetVelocity().length() <= kPressSpeed) return;
    qm::Log::info("switch: " + gameObject().path());
    anxia = true;
    if (qm::AudioSource* click = getComponent<qm::AudioSource>()) click->play();
    changeColor(1);
    transform().translate(kPressOffset, qm::Space::World);
    if (qm::GameObject* target = ControlObject.get())
        target->transform().rotate(qm::Vec3(0.0f, 0.0f, 1.0f), kTurnDegrees, qm::Space::Self);
}

void buttonCollison::ResetStart() {
    anxia = false;
    changeColor(0);
    // An absolute angle, unlike the relative turn of a press: a target at rest goes from 90 to 90
    // - 90 = 0, and comes back to 90 here however often the reset runs.
    if (qm::GameObject* target = ControlObject.get()) target->transform().setEulerAngles(kRestAngles);
    transform().setPosition(prePos);
}

void buttonCollison::changeColor(int a) {
    for (const qm::Ref<qm::SpriteGlow>& glow : colors)
        if (qm::SpriteGlow* g = glow.get()) g->setGlowColor(a == 1 ? kPressedGreen : kWaitingYellow);
}
