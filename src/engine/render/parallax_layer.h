#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/render/renderer_component.h"

namespace qm {

// A backdrop layer that follows the camera by `factor` (0: fixed in the world like the
// level, 1: fixed to the camera, between: farther away). `fillView` stretches the sprite
// over the whole view (the sky); `tile` repeats it sideways at `height` units tall.
class ParallaxLayer final : public RendererComponent {
    QM_COMPONENT(ParallaxLayer)

public:
    std::string sprite;
    Vec2 factor{0.5f, 0.5f};
    Color tint = Color::white();
    bool fillView = false;
    bool tile = true;
    float height = 6.0f;
    // Continue the layer's bottom row down past the view, so a high camera never shows a
    // bare band of sky under the nearest silhouette.
    bool extendDown = false;

    ParallaxLayer() { sortingLayerName = "Background"; }
    void visitFields(FieldVisitor& v) override;
    void collectDraws(RenderContext& context) override;
};

}  // namespace qm
