/*
 * Launches the character on entry and gives the pad a short flash. onTriggerEnter runs Flash at
 * once and schedules EndFlash to undo it. The two have to run in pairs, because both shift the
 * parts from where they stand and no rest position is stored.
 */
#include "game/mechanisms/tanhuang.h"

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/data/field_visitor.h"
#include "engine/math/vec2.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_glow.h"
#include "engine/routine/routine.h"
#include "game/control/grounded_character_controller.h"
#include "game/mechanisms/player_body.h"
#include "game/presentation/gamepad_rumble.h"

namespace {

constexpr float kFlashSeconds = 0.1f;

}  // namespace

void tanhuang::visitFields(qm::FieldVisitor& v) {
    v.field("jumpHeight", jumpHeight, "Upward launch speed");
    v.field("Glows", Glows, "The pad's glowing parts");
    v.field("bright", bright, "Glow brightness during the flash");
    v.field("distance", distance, "How far the glowing parts dip during the flash");
    v.field("audiosource", audiosource, "Played at each launch");
}

void tanhuang::onTriggerEnter(qm::Collider& a_Other) {
    if (!PlayerBody::IsPlayerBody(a_Other)) return;
    if (qm::AudioSource* sound = audiosource.get()) sound->play();
    // The layer test alone lets a body in, so one on the player layer without a controller gets
    // the sound and the flash, but no launch and no rumble.
    if (GroundedCharacterController* controller = PlayerBody::ControllerOf(a_Other)) {
        controller->LaunchCharacter(qm::Vec2(0.0f, jumpHeight), true);
        GamepadRumble::TakeOff(world());
    }
    Flash();
    invoke([this] { EndFlash(); }, kFlashSeconds);
}

void tanhuang::Flash() {
    for (const qm::Ref<qm::SpriteGlow>& glow : Glows) {
        qm::SpriteGlow* g = glow.get();
        if (!g) continue;
        g->setGlowBrightness(bright);
        qm::Transform& t = g->transform();
        // Uses the part's own up axis, so a part lying on its side dips sideways. An upright one
        // at y 3.0 with distance 0.2 goes to 2.8.
        t.setPosition(t.position() - t.up() * distance);
    }
}

void tanhuang::EndFlash() {
    for (const qm::Ref<qm::SpriteGlow>& glow : Glows) {
        qm::SpriteGlow* g = glow.get();
        if (!g) continue;
        qm::Transform& t = g->transform();
        // Adds back what Flash took away, which restores the place only if distance and the part's
        // up axis have not changed in between.
        t.setPosition(t.position() + t.up() * distance);
        // Brightness returns to a fixed 1, not to a value remembered from before the flash.
        g->setGlowBrightness(1.0f);
    }
}
