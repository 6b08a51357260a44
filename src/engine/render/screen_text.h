#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/render/renderer_component.h"
#include "engine/render/text_anchor.h"

namespace qm {

// Text on the screen, over everything the camera drew: `position` in pixels from the top
// left corner (negative values count from the right or bottom edge).
class ScreenText final : public RendererComponent {
    QM_COMPONENT(ScreenText)

public:
    std::string text;
    Vec2 position{16.0f, 16.0f};
    float fontSize = 28.0f;
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::UpperLeft;
    bool shadow = true;

    bool screenSpace() const override { return true; }
    void visitFields(FieldVisitor& v) override;
    void collectDraws(RenderContext& context) override;
};

}  // namespace qm
