#pragma once

#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/render/renderer_component.h"
#include "engine/render/sprite.h"

namespace qm {

// Draws a sprite at its object's pose: tinted by `color` (alpha included), mirrored by a
// negative scale or the flip flags, sorted by layer and order. Reads a `SpriteGlow` on
// the same object, and the per-renderer values "_Outline", "_OutlineColor",
// "_OutlineSize" (texels) and "_Color" (tint).
class SpriteRenderer final : public RendererComponent {
    QM_COMPONENT(SpriteRenderer)

public:
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    // By library name ("Idle_2", "Lantern"); unknown names draw nothing.
    void setSprite(const std::string& name);
    void setSprite(std::shared_ptr<const Sprite> sprite);
    // The sprite shown; resolves a named one through the world's sprite library.
    std::shared_ptr<const Sprite> sprite();
    const std::string& spriteName() const { return spriteName_; }

    void visitFields(FieldVisitor& v) override;
    void collectDraws(RenderContext& context) override;

private:
    std::string spriteName_;
    std::shared_ptr<const Sprite> sprite_;
    bool resolved_ = false;
};

}  // namespace qm
