/*
 * Writes the outline values into the sprite's property block on enable and again every frame, so
 * changed fields show at the next update. The renderer is looked up in onEnable() alone; without
 * one, nothing is written.
 */
#include "game/presentation/sprite_outline.h"

#include "engine/data/field_visitor.h"
#include "engine/math/mathf.h"
#include "engine/render/sprite_renderer.h"

void SpriteOutline::visitFields(qm::FieldVisitor& v) {
    v.field("color", color, "Outline colour");
    v.field("outlineSize", outlineSize, "Outline width in texels, 0 to 16");
}

void SpriteOutline::onEnable() {
    spriteRenderer = getComponent<qm::SpriteRenderer>();
    UpdateOutline(true);
}

void SpriteOutline::update() { UpdateOutline(true); }

void SpriteOutline::onDisable() { UpdateOutline(false); }

void SpriteOutline::UpdateOutline(bool a_Outline) {
    qm::SpriteRenderer* sprite = spriteRenderer.get();
    if (!sprite) return;
    qm::MaterialPropertyBlock& block = sprite->propertyBlock();
    block.setFloat("_Outline", a_Outline ? 1.0f : 0.0f);
    block.setColor("_OutlineColor", color);
    // A width of 20 is written as 16 and -3 as 0; the field keeps its value.
    block.setFloat("_OutlineSize", static_cast<float>(qm::mathf::clamp(outlineSize, 0, kMaxOutlineSize)));
}
