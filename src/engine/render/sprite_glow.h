#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace qm {

// The glow around the sprite on the same object: a colour whose alpha is its strength,
// a brightness, and how far the light reaches, in texels of the sprite.
class SpriteGlow final : public Component {
    QM_COMPONENT(SpriteGlow)

public:
    Color glowColor = Color::white();
    float glowBrightness = 1.5f;
    float glowSize = 24.0f;

    Color getGlowColor() const { return glowColor; }
    void setGlowColor(Color c) { glowColor = c; }
    float getGlowBrightness() const { return glowBrightness; }
    void setGlowBrightness(float b) { glowBrightness = b; }

    void visitFields(FieldVisitor& v) override;
};

}  // namespace qm
