/*
 * Switches a character between two sets of movement values and a glow as it leaves a trigger,
 * depending on the side it leaves by. Both directions go through apply(), so the values and the
 * glow change together. The start values also come back at the level-start event, which is
 * subscribed to only while the component is enabled.
 */
#include "game/ui/change_character.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_glow.h"
#include "game/control/grounded_character_controller.h"
#include "game/levels/in_scene_level_switcher.h"
#include "game/world/character_body.h"

void changeCharacter::visitFields(qm::FieldVisitor& v) {
    v.field("Jump", Jump, "jump velocity after passing the gate");
    v.field("gravity", gravity, "gravity after passing the gate");
    v.field("air", air, "air-force limit after passing the gate");
    v.field("changeColor", changeColor, "the character's glow after passing the gate");
    v.field("Right", Right, "passed by leaving it to the right (else to the left)");
    v.field("startJump", startJump);
    v.field("startgravity", startgravity);
    v.field("startAir", startAir);
}

void changeCharacter::onEnable() {
    m_LevelStart.Subscribe(*this, [this] { resetStart(); });
    audio = getComponent<qm::AudioSource>();
}

void changeCharacter::onDisable() { m_LevelStart.Unsubscribe(); }

// The glow is optional: a character without one still gets the new movement values.
void changeCharacter::apply(GroundedCharacterController& character, float jump, float gravityValue, float airValue,
                            qm::Color glow) {
    character.changeVelocity(jump, gravityValue, airValue);
    if (qm::SpriteGlow* g = character.gameObject().getComponentInChildren<qm::SpriteGlow>(true)) g->setGlowColor(glow);
}

void changeCharacter::resetStart() {
    InSceneLevelSwitcher* switcher = InSceneLevelSwitcher::Get(world());
    // Either the switcher or its character may be absent, and then nothing is reset.
    GroundedCharacterController* character = switcher ? switcher->m_Character.get() : nullptr;
    if (character) apply(*character, static_cast<float>(startJump), startgravity, startAir, qm::Color::white());
}

void changeCharacter::onTriggerExit(qm::Collider& other) {
    qm::GameObject& body = CharacterBody::BodyOf(other);
    // The layer is tested on the body found for the collider, not on the collider's own object.
    if (body.layer() != kPlayerLayer) return;
    GroundedCharacterController* character = body.getComponentInParent<GroundedCharacterController>();
    if (character) {
        const float x = body.transform().position().x;
        const float gateX = transform().position().x;
        // Only the x at the moment of leaving counts. With Right set and the gate at x = 10,
        // leaving at 10.5 applies the gate's values, while 9.5, or exactly 10, restores the start
        // values.
        const bool passed = Right ? x > gateX : x < gateX;
        if (passed) apply(*character, Jump, gravity, air, changeColor);
        else apply(*character, static_cast<float>(startJump), startgravity, startAir, qm::Color::white());
    }
    // Plays whichever side the body left by, even if no controller was found.
    if (qm::AudioSource* sound = audio.get()) sound->play();
}
