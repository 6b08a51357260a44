/*
 * Drives the glow of a checkpoint marker: start() sets its brightness, the colour methods go
 * through SetGlow, and updateWidth moves the glow's own transform. Each of these does nothing when
 * no glow is assigned.
 */
#include "game/levels/check_point.h"

#include "engine/core/transform.h"
#include "engine/data/field_visitor.h"
#include "engine/render/sprite_glow.h"
#include "game/levels/respawn_point_setter.h"

void checkPoint::visitFields(qm::FieldVisitor& v) {
    v.field("point", point);
    v.field("sprite", sprite, "The marker sprite's glow");
    v.field("width", width);
}

void checkPoint::start() {
    if (qm::SpriteGlow* glow = sprite.get()) glow->setGlowBrightness(2.5f);
}

void checkPoint::SetGlow(float r, float g, float b) {
    if (qm::SpriteGlow* glow = sprite.get()) glow->setGlowColor(qm::Color(r, g, b, 1.0f));
}

void checkPoint::changeBlackColor() { SetGlow(0.0f, 0.0f, 0.0f); }
// Green and blue are byte values scaled to 0..1, about 0.92 and 0.016.
void checkPoint::changeYellowColor() { SetGlow(1.0f, 235.0f / 255.0f, 4.0f / 255.0f); }
void checkPoint::changeGreenColor() { SetGlow(0.0f, 1.0f, 0.0f); }
void checkPoint::changeWhiteColor() { SetGlow(1.0f, 1.0f, 1.0f); }

void checkPoint::updateWidth(qm::Vec3 a_Position, qm::Vec3 a_Scale) {
    qm::SpriteGlow* glow = sprite.get();
    if (!glow) return;
    // Both values are relative to the glow's parent, so the glow keeps following it.
    glow->transform().setLocalPosition(a_Position);
    glow->transform().setLocalScale(a_Scale);
}
