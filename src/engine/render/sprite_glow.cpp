/*
 * Exposes the glow's settings to a field visitor; SpriteRenderer reads them when it collects
 * draws.
 */
#include "engine/render/sprite_glow.h"

#include "engine/data/field_visitor.h"

namespace qm {

void SpriteGlow::visitFields(FieldVisitor& v) {
    v.field("glowColor", glowColor, "glow colour; its alpha is the strength");
    v.field("glowBrightness", glowBrightness);
    v.field("glowSize", glowSize, "reach of the glow in texels of the sprite");
}

}  // namespace qm
