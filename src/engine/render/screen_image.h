#pragma once

#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/render/renderer_component.h"

namespace qm {

class Sprite;

// An image on the screen, over everything the camera drew: the whole screen (curtains,
// fades) or a rectangle in pixels from the top left (negative values count from the far
// edge). Without a sprite it is a plain rectangle of its colour.
class ScreenImage final : public RendererComponent {
    QM_COMPONENT(ScreenImage)

public:
    Color color = Color::white();
    bool fillScreen = true;
    Vec2 position{0.0f, 0.0f};
    Vec2 size{100.0f, 100.0f};

    const std::string& spriteName() const { return spriteName_; }
    void setSprite(const std::string& name);

    bool screenSpace() const override { return true; }
    void visitFields(FieldVisitor& v) override;
    void collectDraws(RenderContext& context) override;

private:
    std::string spriteName_;
    std::shared_ptr<const Sprite> sprite_;
    bool resolved_ = false;
};

}  // namespace qm
